#include "game/AssetEmbeds_1x.h"

#include <array>
#include <utility>

namespace petalia {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kResources{{
    {"Nanum", "fonts/Nanum.ttf"},
    {"NanumBold", "fonts/NanumBold.ttf"},
    {"logo", "logo.png"},
    {"AtlasTextureGame", "atlas.png"},
    {"AtlasTextureGameXml", "atlas.xml"},
    {"PopupSpritesheet", "popup.png"},
    {"PopupSpritesheetXml", "popup.xml"},
    {"BgSpritesheet", "bg.png"},
    {"BgSpritesheetXml", "bg.xml"},
    {"AdfreeTexture", "adfree.png"},
    {"AdfreeXml", "adfree.xml"},
    {"Bgmask", "Bgmask.png"},
    {"SkeletonJSONData", "char/char_ske.json"},
    {"TextureJSONData", "char/char_tex.json"},
    {"TextureData", "char/char_tex.png"},
    {"TermsText", "texts/terms.txt"},
    {"PrivacyText", "texts/privacy.txt"},
    {"exitBg0005", "exit/exitBg0005.png"},
    {"exitBg0006", "exit/exitBg0006.png"},
    {"exitOk0001", "exit/exitOk0001.png"},
    {"exitOk0002", "exit/exitOk0002.png"},
    {"exitCancel0001", "exit/exitCancel0001.png"},
    {"exitCancel0002", "exit/exitCancel0002.png"},
}};

}  // namespace

std::optional<std::string> AssetEmbeds_1x::fileOf(std::string_view name) {
    for (const auto& [resource, file] : kResources) {
        if (resource == name) return std::string(file);
    }
    return std::nullopt;
}

}  // namespace petalia
