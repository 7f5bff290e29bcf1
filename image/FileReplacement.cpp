#include "FileReplacement.h"

namespace tarnavel
{
namespace
{
juce::Result notWritten (const juce::String& reason)
{
    return juce::Result::fail ("could not be written (" + reason + ")");
}
} // namespace

juce::Result replaceFileContents (const juce::File& target, const juce::MemoryBlock& bytes)
{
    if (target.isDirectory())
        return notWritten ("a folder has that name");
    if (! target.getParentDirectory().isDirectory())
        return notWritten ("its folder does not exist");

    // File::replaceWithData would move a partly written temporary file over the target; this checks first.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // Unbuffered, so that the write itself reports a short or failed write.
        juce::FileOutputStream out (temporary.getFile(), 0);
        if (out.failedToOpen())
            return notWritten (out.getStatus().getErrorMessage());
        if (! out.write (bytes.getData(), bytes.getSize()))
            return notWritten (out.getStatus().failed() ? out.getStatus().getErrorMessage() : "a short write");
        out.flush();
        if (out.getStatus().failed())
            return notWritten (out.getStatus().getErrorMessage());
    }
    return temporary.overwriteTargetFileWithTemporary() ? juce::Result::ok()
                                                        : notWritten ("the finished file could not replace it");
}
} // namespace tarnavel
