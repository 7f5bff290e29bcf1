/*
 * Handles files dragged onto the editor, looking only at the first one. A bank or program file
 * replaces the instrument's state, and any other accepted file loads into the picture it was
 * dropped on. A failed read, or one holding another instrument's data, is reported and changes
 * nothing.
 */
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
        MemoryBlock state;
        // Banks and programs are read with different header sizes.
        const auto header = isBank ? tarnavel::state::bankHeaderSize : tarnavel::state::programHeaderSize;
        auto read = tarnavel::state::readStateFile (file, header, state);
        // A file that reads but holds no state of this instrument becomes a failure, so both cases
        // share the report below.
        if (read.wasOk() && ! tarnavel::state::holdsState (state.getData(), state.getSize()))
            read = Result::fail ("holds no state of this instrument");
        if (read.failed())
        {
            tellFileProblem (isBank ? "Load bank" : "Load program", file, read);
            return;
        }

        // A bank replaces the whole state; a program replaces only the current program's.
        if (isBank)
            plugin.setStateInformation (state.getData(), (int) state.getSize());
        else
            plugin.setCurrentProgramStateInformation (state.getData(), (int) state.getSize());
        return;
    }

    // A drop outside both pictures gives a negative index and is ignored.
    const int picture = pictureOf (getComponentAt (x, y));
    if (picture >= 0)
        loadPictureFrom (picture, file, "Load dropped file");
}
