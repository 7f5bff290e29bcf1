#include "FuzzSupport.h"

// Arbitrary bytes as an image file loaded into a picture.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The image cache keys on the file's path: a new name for every input, and the cache emptied after.
    static int64_t count = 0;
    const auto file = fuzzsupport::writeScratchFile ("input" + juce::String (++count) + ".img", data, size);
    fuzzsupport::plugin().loadPictureFile ((int) (size & 1), file);
    file.deleteFile();
    juce::ImageCache::releaseUnusedImages();
    return 0;
}
