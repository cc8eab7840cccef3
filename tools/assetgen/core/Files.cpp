/*
 * Moves whole files between disk and memory in binary mode, so line endings stay untouched.
 */
#include "core/Files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (!file.parent_path().empty()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace assetgen
