#pragma once

#include <string>
#include <vector>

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
    /// Strokes the letters in their own colour at this width first, for heavier figures.
    double embolden = 0;
    /// The font family; the digit sets use the rounder Nanum Square Round.
    const char* family = "NanumGothic";
};

/// Draws `text` (UTF-8, "\n" breaks lines) with the Nanum font centred in the box, shrinking the
/// size until it fits. Korean and Latin both come from the same font, so every caption matches.
void caption(const Canvas& canvas, const std::string& text, double x, double y, double w, double h,
             const CaptionStyle& style = {});

/// One caption as drawn: the size asked for, the size it was drawn at, and whether it fitted its box.
struct CaptionRecord {
    std::string text;
    double boxWidth, boxHeight;
    double requested, used;
    bool fits;
};

/// Every caption drawn so far in this run, in drawing order.
std::vector<CaptionRecord> captionRecords();

/// The family name Pango resolves to the Nanum font installed on the build machine.
inline constexpr const char* kCaptionFontFamily = "NanumGothic";

}  // namespace assetgen
