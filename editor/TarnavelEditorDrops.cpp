#include "TarnavelEditor.h"

#include "plugin/StateCodec.h"
#include "plugin/TarnavelPlugin.h"

using namespace juce;

namespace
{
// Drop lists carry full paths; anything else is treated as a file that is not there.
File droppedFile (const String& path) { return File::isAbsolutePath (path) ? File (path) : File(); }
} // namespace

bool TarnavelEditor::isInterestedInFileDrag (const StringArray& files)
{
    return ! files.isEmpty()
        && File::createFileWithoutCheckingPath (files[0]).hasFileExtension ("png;jpg;gif;wav;fxb;fxp");
}

void TarnavelEditor::filesDropped (const StringArray& files, int x, int y)
{
    if (files.isEmpty())
        return;

    const auto file = droppedFile (files[0]);
    const bool isBank = file.hasFileExtension ("fxb");
    if (isBank || file.hasFileExtension ("fxp"))
    {
        MemoryBlock data;
        const auto header = isBank ? tarnavel::state::bankHeaderSize : tarnavel::state::programHeaderSize;
        if (! file.loadFileAsData (data) || data.getSize() <= header)
            return;

        const auto* state = static_cast<const char*> (data.getData()) + header;
        const auto size = (int) (data.getSize() - header);
        if (isBank)
            plugin.setStateInformation (state, size);
        else
            plugin.setCurrentProgramStateInformation (state, size);
        return;
    }

    const int picture = pictureOf (getComponentAt (x, y));
    if (picture < 0)
        return;

    plugin.getPictureHistory().recordWholeEdit (picture, "Load",
                                                [&]
                                                {
        if (file.hasFileExtension ("png;jpg;gif"))
            plugin.loadPictureFile (picture, file);
        else
            plugin.loadWaveFile (picture, file);
    });
}
