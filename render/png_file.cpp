/*
 * Checks the buffer against the image size, encodes it with libpng into a ".part" file beside the
 * target, then renames that into place. Each failure returns false with a reason in error.
 */
#include "render/png_file.h"

#include <cstdio>
#include <memory>

#include <png.h>

namespace dv::render {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error) {
    // The cast makes the product a size_t, so large images do not overflow int. A 2 by 2 image
    // needs 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
        error = "no image to write";
        return false;
    }
    std::filesystem::path temp = file;
    temp += ".part";
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(temp.c_str(), "wb"), &std::fclose);
    if (!out) {
        error = "cannot open " + temp.string();
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // When a later libpng call fails, it jumps back here with a nonzero result, and the structs
    // are freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        error = "libpng failed";
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing writes out buffered bytes and must precede the rename, which Windows refuses for a
    // file open this way.
    out.reset();
    // Whole or not at all: a reader never sees half a file.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return true;
}

}  // namespace dv::render
