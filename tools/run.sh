#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-ins and the Standalone app, and says where they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-dependencies.sh"
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release

artefacts="$root/build/plugin/tarnavel_core_artefacts/Release"
echo
echo "Built:"
for artefact in "$artefacts/VST3/Tarnavel.vst3" "$artefacts/LV2/Tarnavel.lv2" "$artefacts/Standalone/Tarnavel"; do
    [ -e "$artefact" ] && echo "  $artefact"
done
