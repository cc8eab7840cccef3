#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace skeleton_test {

/// The text of a file under tests/data/conformance/dragonbones; empty when it cannot be read.
inline std::string readConformanceFile(const std::string& name) {
    std::ifstream in(std::string(PETALIA_TEST_DATA_DIR) + "/conformance/dragonbones/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace skeleton_test
