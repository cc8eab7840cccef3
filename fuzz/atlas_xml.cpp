// Feeds arbitrary bytes to the atlas description reader and queries whatever it produced.
#include "engine/texture/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto page = std::make_shared<engine::TextureSource>(64, 64, std::vector<std::uint8_t>{});
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto atlas = engine::TextureAtlas::fromXml(page, xml, &error);
    if (atlas) {
        for (const auto& texture : atlas->getTextures()) {
            (void)texture->width();
            (void)texture->cornerUVs();
            (void)texture->drawRect();
        }
    }
    return 0;
}
