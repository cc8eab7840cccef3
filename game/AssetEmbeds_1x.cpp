#include "game/AssetEmbeds_1x.h"

#include <array>
#include <utility>

namespace petalia {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kResources{{
    {"Nanum", "fonts/Nanum.ttf"},
    {"NanumBold", "fonts/NanumBold.ttf"},
    {"logo", "logo.ptex"},
    {"AtlasTextureGame", "atlas.ptex"},
    {"AtlasTextureGameXml", "atlas.xml"},
    {"PopupSpritesheet", "popup.ptex"},
    {"PopupSpritesheetXml", "popup.xml"},
    {"BgSpritesheet", "bg.ptex"},
    {"BgSpritesheetXml", "bg.xml"},
    {"AdfreeTexture", "adfree.ptex"},
    {"AdfreeXml", "adfree.xml"},
    {"Bgmask", "Bgmask.ptex"},
    {"SkeletonJSONData", "char/char_ske.json"},
    {"TextureJSONData", "char/char_tex.json"},
    {"TextureData", "char/char_tex.ptex"},
    {"TermsText", "texts/terms.txt"},
    {"PrivacyText", "texts/privacy.txt"},
    {"exitBg0005", "exit/exitBg0005.ptex"},
    {"exitBg0006", "exit/exitBg0006.ptex"},
    {"exitOk0001", "exit/exitOk0001.ptex"},
    {"exitOk0002", "exit/exitOk0002.ptex"},
    {"exitCancel0001", "exit/exitCancel0001.ptex"},
    {"exitCancel0002", "exit/exitCancel0002.ptex"},
}};

}  // namespace

std::optional<std::string> AssetEmbeds_1x::fileOf(std::string_view name) {
    for (const auto& [resource, file] : kResources) {
        if (resource == name) return std::string(file);
    }
    return std::nullopt;
}

}  // namespace petalia
