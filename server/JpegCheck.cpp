#include "server/JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace petalia::server {
namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

[[noreturn]] void leave(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->escape, 1);
}

// Warnings (corrupt data, a truncated file) count as failures; trace messages do not.
void onMessage(j_common_ptr info, int level) {
  if (level < 0) leave(info);
}

void silent(j_common_ptr) {}

// Runs the decoder; every object that needs cleaning up lives outside, since a failure leaves
// through longjmp.
bool decode(jpeg_decompress_struct& info, ErrorTrap& trap, std::string_view bytes, std::vector<JSAMPLE>& row) {
  if (setjmp(trap.escape) != 0) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.image_width < 1 || info.image_height < 1 || info.image_width > kMostPictureSide ||
      info.image_height > kMostPictureSide) {
    return false;
  }
  jpeg_start_decompress(&info);
  row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
  JSAMPROW rows[1] = {row.data()};
  while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool decodesAsJpeg(std::string_view bytes) {
  if (bytes.size() < 4) return false;
  jpeg_decompress_struct info{};
  ErrorTrap trap{};
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = leave;
  trap.manager.emit_message = onMessage;
  trap.manager.output_message = silent;
  std::vector<JSAMPLE> row;
  row.reserve(static_cast<std::size_t>(kMostPictureSide) * 4);
  const bool decoded = decode(info, trap, bytes, row);
  jpeg_destroy_decompress(&info);
  return decoded;
}

}  // namespace petalia::server
