#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-ins and the Standalone app, and says where they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-dependencies.sh"
"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release

# Installs for the current user where Linux hosts look: ~/.vst, ~/.vst3, ~/.lv2, and the app in ~/.local/bin,
# each module with its TVLImages folder beside it.
cmake --install "$root/build" --prefix "$HOME" >/dev/null

artefacts="$root/build/plugin/tarnavel_core_artefacts/Release"
echo
echo "Built:"
for artefact in "$artefacts/VST/Tarnavel.so" "$artefacts/VST3/Tarnavel.vst3" "$artefacts/LV2/Tarnavel.lv2" \
                "$artefacts/Standalone/Tarnavel"; do
    if [ -e "$artefact" ]; then echo "  $artefact"; fi
done
echo "Installed:"
for installed in "$HOME/.vst/Tarnavel.so" "$HOME/.vst3/Tarnavel.vst3" "$HOME/.lv2/Tarnavel.lv2" "$HOME/.local/bin/Tarnavel"; do
    if [ -e "$installed" ]; then echo "  $installed"; fi
done

# Ends with the built-in demo: a short phrase through the shipped pictures, written to ./tarnavel-demo.wav.
echo
"$root/build/tools/tarnavel-render/tarnavel-render"
