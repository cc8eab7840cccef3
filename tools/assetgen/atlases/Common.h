#pragma once

// Picture groups that both the game atlas and the popup atlas carry, drawn by one function each.
#include "core/Atlas.h"

namespace assetgen::art {

/// The six digit sets ("numTxt", "numILv", "numTxtR", "numScore", "numResult", "numRank").
void addDigitSets(AtlasBuilder& atlas);
/// Back, OK, cancel and close buttons with their pressed pictures.
void addCommonButtons(AtlasBuilder& atlas, bool withDialogButtons);
/// The goods sequences "fpot", "flower" and "wreath".
void addPlantSequences(AtlasBuilder& atlas);
/// The plant button "plantBtn" (0 Korean, 1 English).
void addPlantButton(AtlasBuilder& atlas);

/// Korean and English captions of a two-language picture, in that frame order.
struct Bilingual {
    const char* korean;
    const char* english;
};

/// A pill button as two pictures prefix0000 (Korean) and prefix0001 (English), hung from its middle;
/// `textSize` 0 sizes the caption to the button.
void addBilingualButton(AtlasBuilder& atlas, const std::string& prefix, const Bilingual& text, palette::Rgb fill, int w,
                        int h, double textSize = 0);

}  // namespace assetgen::art
