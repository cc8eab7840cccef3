// Arbitrary bytes as a sound file whose playing time is read from its WAV or Ogg header: the
// reader must neither crash nor answer a length that is negative or not a number.
#include "engine/sound/SoundLength.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    const auto length = engine::soundLength(in);
    if (length && (!std::isfinite(*length) || *length < 0.0)) std::abort();
    return 0;
}
