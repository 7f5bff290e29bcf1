/*
 * Reads a whole regular file into memory without going past a byte limit, and phrases each problem
 * to follow the file's name. Existence, regularity and the stated size are checked first. The copy
 * then stops one byte past the limit, so a file that grew after its size was read is still
 * refused. Every failure leaves the block empty.
 */
#include "WholeFile.h"

#include "RegularFile.h"

namespace tarnavel
{
juce::String largerThan (int64_t maximumBytes)
{
    // For example, a limit of 67 108 864 gives "is larger than 64 MB", and a limit of 1000 gives
    // "is larger than 1000 bytes".
    constexpr int64_t megabyte = 1 << 20;
    return "is larger than "
         + (maximumBytes % megabyte == 0 ? juce::String (maximumBytes / megabyte) + " MB"
                                         : juce::String (maximumBytes) + " bytes");
}

juce::Result readWholeFile (const juce::File& file, int64_t maximumBytes, juce::MemoryBlock& bytes)
{
    // Cleared first, so a caller never sees bytes from an earlier read after a failure.
    bytes.reset();
    if (! file.existsAsFile())
        return juce::Result::fail ("not found");
    if (! isRegularFile (file))
        return juce::Result::fail ("is not a regular file");
    if (file.getSize() > maximumBytes)
        return juce::Result::fail (largerThan (maximumBytes));

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return juce::Result::fail ("could not be read (" + in.getStatus().getErrorMessage() + ")");

    // One byte more than the limit, to see a file that grew past it since its size was read.
    int64_t copied = 0;
    {
        juce::MemoryOutputStream out (bytes, false);
        copied = out.writeFromInputStream (in, maximumBytes + 1);
    }
    // Going past the limit is reported ahead of a read error, because it is the reason the copy
    // stopped.
    const auto problem = copied > maximumBytes   ? largerThan (maximumBytes)
                       : in.getStatus().failed() ? "could not be read (" + in.getStatus().getErrorMessage() + ")"
                                                 : juce::String();
    if (problem.isNotEmpty())
    {
        bytes.reset();
        return juce::Result::fail (problem);
    }
    return juce::Result::ok();
}
} // namespace tarnavel
