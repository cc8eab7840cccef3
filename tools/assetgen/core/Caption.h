#pragma once

#include <string>

#include "core/Canvas.h"

namespace assetgen {

/// How a caption looks. Sizes are in atlas pixels.
struct CaptionStyle {
    double size = 16;
    bool bold = true;
    palette::Rgb color = palette::kText;
    /// A halo around the letters (0 for none), so captions read on busy pictures.
    double haloWidth = 0;
    palette::Rgb halo = palette::kWhite;
};

/// Draws `text` (UTF-8, "\n" breaks lines) with the Nanum font centred in the box, shrinking the
/// size until it fits. Korean and Latin both come from the same font, so every caption matches.
void caption(const Canvas& canvas, const std::string& text, double x, double y, double w, double h,
             const CaptionStyle& style = {});

/// The family name Pango resolves to the Nanum font installed on the build machine.
inline constexpr const char* kCaptionFontFamily = "NanumGothic";

}  // namespace assetgen
