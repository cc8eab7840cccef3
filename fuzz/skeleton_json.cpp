// Skeleton data and its texture atlas from outside: both parsers, then every armature built
// and every animation played for a few frames. Input: skeleton JSON, a NUL byte, atlas JSON
// (scripts/fuzz.sh joins the conformance samples so; allow inputs of a few hundred KB).
#include "engine/platform/Log.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/SkeletonParser.h"
#include "engine/skeleton/WorldClock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        engine::setDebugLogSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    const std::size_t split = input.find('\0');
    const std::string_view skeletonJson = input.substr(0, split);
    const std::string_view atlasJson = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    engine::skeleton::Factory factory;
    if (!factory.parseSkeletonData(skeletonJson, "fuzz")) return 0;
    // A page as large as the atlas says (within reason), so its regions fit and get built; it
    // holds no pixels, as a page loaded from a file does not.
    int pageWidth = 64;
    int pageHeight = 64;
    if (const auto declared = engine::skeleton::parseTextureAtlasJson(atlasJson)) {
        pageWidth = std::clamp(declared.value->width, 1, 4096);
        pageHeight = std::clamp(declared.value->height, 1, 4096);
    }
    auto page = std::make_shared<engine::TextureSource>(pageWidth, pageHeight, std::vector<std::uint8_t>(), "fuzz.png");
    (void)factory.parseTextureAtlasData(atlasJson, page, "fuzz");

    engine::skeleton::WorldClock clock([] { return std::chrono::steady_clock::time_point{}; });
    for (const auto& armatureData : factory.skeletonData("fuzz")->armatures) {
        auto armature = factory.buildArmature(armatureData.name, "fuzz");
        if (!armature) continue;
        clock.add(armature.get());
        for (const auto& animation : armatureData.animations) {
            armature->animation().play(animation.name);
            for (int frame = 0; frame < 4; ++frame) clock.advanceTime(0.37);
        }
        clock.advanceTime(1.0e6);  // a long jump over many passes
        for (const auto& bone : armature->bones()) (void)bone->childArmature();
        (void)armature->getBounds(nullptr);
    }
    return 0;
}
