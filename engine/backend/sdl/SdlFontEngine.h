#pragma once

#include "engine/backend/sdl/TtfFonts.h"
#include "engine/render/FontEngine.h"

#include <string>

namespace engine::sdl {

/// Text through SDL_ttf: measures runs for the engine's layout and draws a laid-out block into
/// one RGBA picture (the text field uploads it and keeps it until its text or style changes).
/// Sizes are in pixels, rounded to whole pixels for both measuring and drawing so they agree.
class SdlFontEngine final : public FontEngine {
public:
    SdlFontEngine() = default;

    /// Registers a font family under `name`; `boldPath` may be empty (synthetic bold then).
    void registerFont(const std::string& name, const std::string& regularPath, const std::string& boldPath = {});
    /// Registers the system's Nanum Gothic under `name`; false when it is not installed.
    bool registerSystemFont(const std::string& name);

    [[nodiscard]] float measureWidth(std::string_view utf8, const FontStyle& style) override;
    /// One TTF_MeasureUTF8 over the run.
    [[nodiscard]] std::size_t fittingBytes(std::string_view utf8, float maxWidth, const FontStyle& style) override;
    [[nodiscard]] float lineHeight(const FontStyle& style) override;
    [[nodiscard]] RgbaImage rasterize(const TextLayout& layout) override;

private:
    [[nodiscard]] TTF_Font* fontFor(const FontStyle& style);

    TtfFonts _fonts;
};

}  // namespace engine::sdl
