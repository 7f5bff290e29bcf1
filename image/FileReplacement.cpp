#include "FileReplacement.h"

namespace tarnavel
{
bool replaceFileContents (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // File::replaceWithData would move a partly written temporary file over the target; this checks first.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // Unbuffered, so that the write itself reports a short or failed write.
        juce::FileOutputStream out (temporary.getFile(), 0);
        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getSize()))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace tarnavel
