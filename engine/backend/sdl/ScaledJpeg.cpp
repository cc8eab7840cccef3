#include "engine/backend/sdl/ScaledJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {
namespace {

struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

[[noreturn]] void leave(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1); }

void silent(j_common_ptr) {}

// A failure leaves through longjmp: every object that needs cleaning up lives in the caller.
bool decode(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes, int leastLongerSide,
            std::size_t mostPixels, std::size_t mostDecoderBytes, PixelImage& out) {
    if (setjmp(trap.escape) != 0) return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = static_cast<long>(mostDecoderBytes);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    const std::size_t pixels = static_cast<std::size_t>(info.image_width) * info.image_height;
    if (pixels == 0 || pixels > mostPixels) return false;
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) return false;
    info.out_color_space = JCS_EXT_RGBA;
    const auto longer = static_cast<long>(std::max(info.image_width, info.image_height));
    info.scale_denom = 8;
    info.scale_num = 1;
    while (info.scale_num < 8 && (longer * info.scale_num + 7) / 8 < leastLongerSide) ++info.scale_num;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    out.rgba.assign(stride * static_cast<std::size_t>(out.height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {out.rgba.data() + static_cast<std::size_t>(info.output_scanline) * stride};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<PixelImage> decodeScaledJpeg(std::string_view bytes, int leastLongerSide, std::size_t mostPixels,
                                           std::size_t mostDecoderBytes) {
    if (bytes.size() < 4 || leastLongerSide < 1) return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorTrap trap{};
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = leave;
    trap.manager.output_message = silent;  // warnings (data cut short) only go on
    PixelImage image;
    const bool decoded = decode(info, trap, bytes, leastLongerSide, mostPixels, mostDecoderBytes, image);
    jpeg_destroy_decompress(&info);
    if (!decoded || image.empty()) return std::nullopt;
    return image;
}

}  // namespace engine
