#include "server/JpegCheck.h"

#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <semaphore>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>

namespace petalia::server {
namespace {

// A progressive picture of the largest size keeps its whole coefficient image while it decodes
// (2048 x 2048 x 3 components x 2 bytes: 24 MiB): a few at once, each within a bound, so that
// many uploads at once cannot take the server's memory.
constexpr std::ptrdiff_t kMostDecodesAtOnce = 2;
constexpr long kMostDecodeBytes = 40L << 20;
std::counting_semaphore<kMostDecodesAtOnce> decodeTurns(kMostDecodesAtOnce);

// Under AddressSanitizer the heap is the sanitizer's: glibc's arenas are never set up, and
// trimming them from two threads at once crashes inside glibc.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcHeap = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGlibcHeap = false;
#else
constexpr bool kGlibcHeap = true;
#endif
#else
constexpr bool kGlibcHeap = true;
#endif

// Takes a turn to decode and gives it back, with the memory the decoder freed. The decoder's
// large buffers are mapped apart from the heap (glibc would otherwise raise its threshold and
// keep them in each worker thread's arena), so that freeing them returns them to the system.
class DecodeTurn {
 public:
  DecodeTurn() {
    if constexpr (kGlibcHeap) {
      static std::once_flag mappedApart;
      std::call_once(mappedApart, [] { mallopt(M_MMAP_THRESHOLD, 1 << 20); });
    }
    decodeTurns.acquire();
  }
  ~DecodeTurn() {
    if constexpr (kGlibcHeap) malloc_trim(0);
    decodeTurns.release();
  }
  DecodeTurn(const DecodeTurn&) = delete;
  DecodeTurn& operator=(const DecodeTurn&) = delete;
};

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
  info.mem->max_memory_to_use = kMostDecodeBytes;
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
  const DecodeTurn turn;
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
