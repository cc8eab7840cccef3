#pragma once

#include "engine/platform/Log.h"
#include "engine/skeleton/Factory.h"
#include "engine/texture/Texture.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace skeleton_test {

/// The text of a file under tests/data/conformance/dragonbones; empty when it cannot be read.
inline std::string readConformanceFile(const std::string& name) {
    std::ifstream in(std::string(PETALIA_TEST_DATA_DIR) + "/conformance/dragonbones/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A texture page of `width` × `height` transparent pixels.
inline std::shared_ptr<engine::TextureSource> blankPage(int width, int height, const std::string& name = "page") {
    return std::make_shared<engine::TextureSource>(width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 0), std::string(), name);
}

/// A factory holding one conformance sample (skeleton and atlas) under its own name.
inline engine::skeleton::Factory conformanceFactory(const std::string& sample, int pageWidth, int pageHeight) {
    engine::skeleton::Factory factory;
    const auto skeleton = factory.parseSkeletonData(readConformanceFile(sample + "_ske.json"));
    const auto atlas = factory.parseTextureAtlasData(readConformanceFile(sample + "_tex.json"), blankPage(pageWidth, pageHeight));
    if (!skeleton || !atlas) throw std::runtime_error("cannot load " + sample + ": " + skeleton.error + atlas.error);
    return factory;
}

/// Collects debug lines while it lives.
class DebugLogCapture {
public:
    DebugLogCapture() {
        engine::setDebugLogSink([this](std::string_view line) { lines += std::string(line) + "\n"; });
    }
    ~DebugLogCapture() { engine::setDebugLogSink({}); }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;
    std::string lines;
};

}  // namespace skeleton_test
