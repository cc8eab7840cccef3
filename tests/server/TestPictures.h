#pragma once
// Real JPEG pictures for the upload tests and benchmarks, encoded with libjpeg.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace petalia::server::testing {

struct JpegShape {
  int width = 0;
  int height = 0;
  int components = 1;  ///< 1 grey, 3 RGB
  bool progressive = false;
  int quality = 75;
};

/// A JPEG of `shape` whose samples `sample(x, y, component)` gives.
inline std::string encodeJpeg(const JpegShape& shape, const std::function<int(int x, int y, int component)>& sample) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(shape.width);
  info.image_height = static_cast<JDIMENSION>(shape.height);
  info.input_components = shape.components;
  info.in_color_space = shape.components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, shape.quality, TRUE);
  if (shape.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(shape.width) * static_cast<std::size_t>(shape.components));
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < shape.width; ++x) {
      for (int c = 0; c < shape.components; ++c) {
        row[static_cast<std::size_t>(x * shape.components + c)] = static_cast<JSAMPLE>(sample(x, y, c) % 256);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

/// A grey JPEG of `width` x `height` pixels whose rows shade from `shade` on.
inline std::string encodeJpeg(int width, int height, int shade = 0) {
  return encodeJpeg({width, height}, [shade](int x, int y, int) { return shade + x * 7 + y * 13; });
}

/// A smooth colour progressive JPEG of `side` x `side` pixels: the decoder keeps its whole
/// coefficient image while it reads one.
inline std::string encodeProgressiveJpeg(int side) {
  return encodeJpeg({side, side, 3, true, 50}, [side](int x, int y, int c) {
    return c == 0 ? x * 255 / side : c == 1 ? y * 255 / side : (x + y) * 127 / side;
  });
}

}  // namespace petalia::server::testing
