/*
 * Reads and writes JPEG files through libjpeg. The public functions check their arguments, open
 * the file, set up an error manager and run one codec call sequence in Compress or Decompress. A
 * fatal library error jumps back into that sequence, which destroys the codec and returns false.
 * Objects that need a destructor are therefore kept in the callers, where the jump does not skip
 * them.
 */
#include "JpegFile.h"

#include "DibFunctions.h"
#include "FileOpen.h"
#include "RgbRows.h"

#include "platform/files/replacing_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace vudoctstype {

namespace {

// The library's error manager followed by the jump back into the running call.
struct JpegErrorManager {
    // Must stay the first member: the codec holds a pointer to it, and JpegErrorExit casts that
    // pointer back to the whole structure.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void JpegOutputMessage(j_common_ptr codec)
{
    char text[JMSG_LENGTH_MAX];
    (*codec->err->format_message)(codec, text);
    std::fprintf(stderr, "rivozor: a JPEG picture: %s\n", text);
}

void SetUp(JpegErrorManager& manager)
{
    // Fills in the library's default handlers, so the two replacements have to be set after it.
    // The jump target is set later, by setjmp in the codec function.
    jpeg_std_error(&manager.pub);
    manager.pub.error_exit = &JpegErrorExit;
    manager.pub.output_message = &JpegOutputMessage;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The codec calls of one write, apart from the objects that outlive a jump back.
bool Compress(JpegErrorManager& errors, std::FILE* out, const BYTE* rows, int width, int stride, int height,
              int components, int quality)
{
    jpeg_compress_struct codec;
    codec.err = &errors.pub;
    // Returns 0 when first called and 1 when JpegErrorExit jumps back. It has to precede the
    // library calls, since an error in one of them needs a valid jump target.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&codec);
        return false;
    }
    jpeg_create_compress(&codec);
    jpeg_stdio_dest(&codec, out);
    codec.image_width = static_cast<JDIMENSION>(width);
    codec.image_height = static_cast<JDIMENSION>(height);
    codec.input_components = components;
    codec.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that is set before; they also reset the
    // quality tables, so the quality is set after.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // The library advances next_scanline as it takes rows, which makes it the loop counter.
        // The stride may exceed the pixel bytes of a row, so padding is skipped.
        JSAMPROW row = const_cast<BYTE*>(rows + static_cast<std::size_t>(codec.next_scanline) * stride);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return true;
}

struct Decoded {
    std::unique_ptr<BYTE[]> pixels;
    int width = 0;
    int height = 0;
};

// Reads the header (and with pixels the image) of an open file into the result.
bool Decompress(JpegErrorManager& errors, std::FILE* in, bool pixels, Decoded& result)
{
    jpeg_decompress_struct codec;
    codec.err = &errors.pub;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, in);
    jpeg_read_header(&codec, TRUE);
    const unsigned long long area = static_cast<unsigned long long>(codec.image_width) * codec.image_height;
    // Checked before decompression starts and before the pixel buffer is allocated, so the header
    // alone cannot demand unlimited memory. Four-component pictures, such as CMYK, are refused
    // here.
    if (area == 0 || area > kMaxJpegPixels || (codec.num_components != 1 && codec.num_components != 3)) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    // The size is known from the header, so no row is decoded for it.
    if (!pixels) {
        result.width = static_cast<int>(codec.image_width);
        result.height = static_cast<int>(codec.image_height);
        jpeg_destroy_decompress(&codec);
        return true;
    }
    jpeg_start_decompress(&codec);
    if (codec.output_components != 1 && codec.output_components != 3) {
        jpeg_destroy_decompress(&codec);
        return false;
    }
    const int width = static_cast<int>(codec.output_width);
    // Stored in the caller's result at once, so an error jump during the row loop does not leak
    // it. Grey pictures get three bytes a pixel as well.
    result.pixels = std::make_unique<BYTE[]>(static_cast<std::size_t>(width) * codec.output_height * 3);
    result.width = width;
    result.height = static_cast<int>(codec.output_height);
    // This row buffer belongs to the codec's image pool and is freed with it, on the error path
    // too.
    JSAMPARRAY row = (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec), JPOOL_IMAGE,
                                                codec.output_width * codec.output_components, 1);
    while (codec.output_scanline < codec.output_height) {
        jpeg_read_scanlines(&codec, row, 1);
        // The counter has already moved past the row just read: after the first read it is 1, and
        // the row's index is 0.
        const int index = static_cast<int>(codec.output_scanline) - 1;
        if (codec.output_components == 3)
            CopyRgbRow(row[0], width, result.pixels.get(), index);
        else
            ExpandGrayRow(row[0], width, result.pixels.get(), index);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return true;
}

bool Read(const std::wstring& path, bool pixels, Decoded& result)
{
    // Lives outside Decompress, so the file is closed after an error jump as well.
    const File in(vudo::OpenFile(path, "rb"));
    if (!in)
        return false;
    JpegErrorManager errors;
    SetUp(errors);
    return Decompress(errors, in.get(), pixels, result);
}

} // namespace

void JpegErrorExit(jpeg_common_struct* codec)
{
    (*codec->err->output_message)(codec);
    // The library requires that its error_exit handler does not return, so control leaves by the
    // jump.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(codec->err)->jump, 1);
}

int WriteJpegFile(const std::wstring& path, const BYTE* pixels, int width, int stride, int height, int colour,
                  int quality)
{
    // Rows may carry padding but not be shorter than their pixels: width 5 needs a stride of at
    // least 15.
    if (pixels == nullptr || width <= 0 || height <= 0 || stride < width * 3)
        return 0;
    std::vector<BYTE> grey;
    // Colour 0 writes a one-component picture from a packed copy without padding, which is why its
    // stride below is the width; other values write three components.
    if (colour == 0) {
        grey.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                grey[static_cast<std::size_t>(y) * width + x] =
                    GreyOf(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3);
    }
    platform::ReplacingFile file;
    if (file.open(vudo::NativeFilePath(path), platform::ReplacingFile::kOwner) == nullptr)
        return 0;
    JpegErrorManager errors;
    SetUp(errors);
    const bool written = colour == 0 ? Compress(errors, file.get(), grey.data(), width, width, height, 1, quality)
                                     : Compress(errors, file.get(), pixels, width, stride, height, 3, quality);
    // The commit happens only after complete compression, and a failed commit counts as a failed
    // write.
    return written && file.commit() ? 1 : 0;
}

std::unique_ptr<BYTE[]> ReadJpegFile(const std::wstring& path, int* width, int* height)
{
    // Cleared first, so a failed read leaves zeros; ReadJpegSize leaves its outputs unchanged on
    // failure.
    if (width != nullptr)
        *width = 0;
    if (height != nullptr)
        *height = 0;
    Decoded result;
    if (!Read(path, true, result))
        return nullptr;
    if (width != nullptr)
        *width = result.width;
    if (height != nullptr)
        *height = result.height;
    // A member is not moved implicitly on return, and the buffer's owner cannot be copied.
    return std::move(result.pixels);
}

int ReadJpegSize(const std::wstring& path, int* width, int* height)
{
    Decoded result;
    if (!Read(path, false, result))
        return 0;
    if (width != nullptr)
        *width = result.width;
    if (height != nullptr)
        *height = result.height;
    return 1;
}

bool WriteDibAsJpeg(const BITMAPINFOHEADER* header, const std::wstring& path)
{
    if (header == nullptr || header->biBitCount != 24)
        return false;
    const std::size_t size = header->biSize + DibImageSize(header);
    // The swap and the flip below work in place, so they get a copy and the caller's block stays
    // as it was.
    std::vector<BYTE> copy(size);
    std::memcpy(copy.data(), header, size);
    BYTE* rows = copy.data() + header->biSize;
    const int stride = static_cast<int>(DibRowStride(header));
    SwapRedBlue(rows, header->biWidth, stride, header->biHeight);
    // The DIB's rows run bottom-up, while the JPEG writer sends the first row in memory as the top
    // one.
    FlipRows(rows, stride, header->biHeight);
    return WriteJpegFile(path, rows, header->biWidth, stride, header->biHeight, 1, 100) == 1;
}

} // namespace vudoctstype
