#include "ImageFileCheck.h"

#include <csetjmp>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace tarnavel
{
namespace
{
// Larger pictures are refused rather than decoded twice into hundreds of megabytes.
constexpr uint64_t maximumPixels = uint64_t { 1 } << 26;

bool pngDecodes (const juce::MemoryBlock& data)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory (&image, data.getData(), data.getSize()) == 0)
        return false;

    if ((uint64_t) image.width * image.height > maximumPixels)
    {
        png_image_free (&image);
        return false;
    }

    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels (PNG_IMAGE_SIZE (image));
    const auto decoded = png_image_finish_read (&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free (&image);
    return decoded;
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

void leaveDecoder (j_common_ptr decoder) { std::longjmp (reinterpret_cast<JpegErrors*> (decoder->err)->exit, 1); }
void stayQuiet (j_common_ptr) {}

// Only plain C objects live between setjmp and longjmp here; the row buffer belongs to the decoder's pool.
bool jpegDecodes (const unsigned char* data, unsigned long size)
{
    jpeg_decompress_struct decoder;
    JpegErrors errors;
    decoder.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveDecoder;
    errors.manager.output_message = stayQuiet;

    if (setjmp (errors.exit) != 0)
    {
        jpeg_destroy_decompress (&decoder);
        return false;
    }

    jpeg_create_decompress (&decoder);
    jpeg_mem_src (&decoder, data, size);
    if (jpeg_read_header (&decoder, TRUE) != JPEG_HEADER_OK
        || (uint64_t) decoder.image_width * decoder.image_height > maximumPixels)
    {
        jpeg_destroy_decompress (&decoder);
        return false;
    }

    jpeg_start_decompress (&decoder);
    const auto row = (*decoder.mem->alloc_sarray) ((j_common_ptr) &decoder, JPOOL_IMAGE,
                                                   decoder.output_width * (JDIMENSION) decoder.output_components, 1);
    while (decoder.output_scanline < decoder.output_height)
        jpeg_read_scanlines (&decoder, row, 1);
    jpeg_finish_decompress (&decoder);
    jpeg_destroy_decompress (&decoder);
    return true;
}
} // namespace

bool decodesSafely (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return false;

    // The framework picks its decoder by the first bytes, whatever the extension: PNG first, then JPEG.
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    if (data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return pngDecodes (data);
    if (data.getSize() >= 24 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return jpegDecodes (bytes, (unsigned long) data.getSize());
    return true;
}
} // namespace tarnavel
