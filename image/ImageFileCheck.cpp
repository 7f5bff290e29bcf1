#include "ImageFileCheck.h"

#include "FileLimits.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace tarnavel
{
namespace
{
// The framework's PNG decoder, step by step, with error handling that leaves the library: its read callback
// ignores short reads, and it reads past the image to the end chunk, which the simplified interface never does.
struct PngSource
{
    const unsigned char* bytes;
    size_t size;
    size_t position;
    std::jmp_buf exit;
};

void leavePngDecoder (png_structp png, png_const_charp)
{
    std::longjmp (static_cast<PngSource*> (png_get_error_ptr (png))->exit, 1);
}

void ignorePngWarning (png_structp, png_const_charp) {}

void readPngBytes (png_structp png, png_bytep data, size_t length)
{
    auto& source = *static_cast<PngSource*> (png_get_io_ptr (png));
    if (length > source.size - source.position)
        png_error (png, "read past the end");
    std::memcpy (data, source.bytes + source.position, length);
    source.position += length;
}

// Only plain C objects live between setjmp and longjmp in these two steps.
bool readPngHeader (png_structp png, png_infop info, PngSource& source, png_uint_32& width, png_uint_32& height)
{
    if (setjmp (source.exit) != 0)
        return false;

    png_read_info (png, info);
    int bitDepth = 0, colourType = 0;
    png_get_IHDR (png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (bitDepth == 16)
        png_set_strip_16 (png);
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
        png_set_expand (png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb (png);
    return true;
}

bool readPngImage (png_structp png, png_infop info, PngSource& source, png_bytepp rows)
{
    if (setjmp (source.exit) != 0)
        return false;

    if (png_get_valid (png, info, PNG_INFO_tRNS) != 0)
        png_set_expand (png);
    png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);
    png_read_image (png, rows);
    png_read_end (png, info);
    return true;
}

DecodeCheck pngDecodes (const juce::MemoryBlock& data)
{
    PngSource source { static_cast<const unsigned char*> (data.getData()), data.getSize(), 0, {} };
    auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, &source, leavePngDecoder, ignorePngWarning);
    if (png == nullptr)
        return DecodeCheck::fails;
    auto* info = png_create_info_struct (png);
    if (info == nullptr)
    {
        png_destroy_read_struct (&png, nullptr, nullptr);
        return DecodeCheck::fails;
    }
    png_set_read_fn (png, &source, readPngBytes);

    png_uint_32 width = 0, height = 0;
    auto decoded = readPngHeader (png, info, source, width, height);
    const auto tooManyPixels = decoded && (uint64_t) width * height > maximumPicturePixels;
    if (decoded && ! tooManyPixels)
    {
        // Four bytes a pixel, as the framework's row buffer holds them.
        std::vector<uint8_t> pixels ((size_t) width * height * 4);
        std::vector<png_bytep> rows (height);
        for (size_t y = 0; y < height; ++y)
            rows[y] = pixels.data() + (size_t) width * 4 * y;
        decoded = readPngImage (png, info, source, rows.data());
    }
    png_destroy_read_struct (&png, &info, nullptr);
    return tooManyPixels ? DecodeCheck::tooManyPixels : decoded ? DecodeCheck::decodes : DecodeCheck::fails;
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

void leaveDecoder (j_common_ptr decoder) { std::longjmp (reinterpret_cast<JpegErrors*> (decoder->err)->exit, 1); }
void stayQuiet (j_common_ptr) {}

// The framework's source: all bytes at once, and no more when they run out (the decoder then suspends).
void ignoreSource (j_decompress_ptr) {}
boolean noMoreBytes (j_decompress_ptr) { return FALSE; }
void skipBytes (j_decompress_ptr decoder, long count)
{
    const auto skipped = std::min ((size_t) std::max (count, 0L), decoder->src->bytes_in_buffer);
    decoder->src->next_input_byte += skipped;
    decoder->src->bytes_in_buffer -= skipped;
}

// The framework's JPEG decoder, step by step, with error handling that leaves the library: it goes on after
// the library's fatal errors, and takes a suspended read for a finished one. Only plain C objects live
// between setjmp and longjmp here; the row buffer belongs to the decoder's pool.
DecodeCheck jpegDecodes (const unsigned char* data, size_t size)
{
    jpeg_decompress_struct decoder;
    JpegErrors errors;
    jpeg_source_mgr source {};
    decoder.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveDecoder;
    errors.manager.output_message = stayQuiet;

    if (setjmp (errors.exit) != 0)
    {
        jpeg_destroy_decompress (&decoder);
        return DecodeCheck::fails;
    }

    jpeg_create_decompress (&decoder);
    source.init_source = ignoreSource;
    source.fill_input_buffer = noMoreBytes;
    source.skip_input_data = skipBytes;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = ignoreSource;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    decoder.src = &source;

    auto decodes = jpeg_read_header (&decoder, TRUE) == JPEG_HEADER_OK;
    auto tooManyPixels = false;
    if (decodes)
    {
        jpeg_calc_output_dimensions (&decoder);
        decoder.out_color_space = JCS_RGB;
        tooManyPixels = (uint64_t) decoder.output_width * decoder.output_height > maximumPicturePixels;
        decodes = ! tooManyPixels && jpeg_start_decompress (&decoder) != FALSE;
    }
    if (decodes)
    {
        const auto row = (*decoder.mem->alloc_sarray) ((j_common_ptr) &decoder, JPOOL_IMAGE, decoder.output_width * 3,
                                                       1);
        while (decodes && decoder.output_scanline < decoder.output_height)
            decodes = jpeg_read_scanlines (&decoder, row, 1) == 1;
    }
    // Finishing may suspend before the end marker, which the framework accepts; an error it would not survive.
    if (decodes)
        jpeg_finish_decompress (&decoder);
    jpeg_destroy_decompress (&decoder);
    return tooManyPixels ? DecodeCheck::tooManyPixels : decodes ? DecodeCheck::decodes : DecodeCheck::fails;
}
} // namespace

DecodeCheck checkDecoding (const juce::MemoryBlock& data)
{
    // The framework picks its decoder by the first bytes, whatever the extension: PNG first, then JPEG.
    const auto* bytes = static_cast<const unsigned char*> (data.getData());
    if (data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return pngDecodes (data);
    if (data.getSize() >= 24 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return jpegDecodes (bytes, data.getSize());
    return DecodeCheck::decodes;
}
} // namespace tarnavel
