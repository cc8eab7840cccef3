#pragma once

// Where the pieces of the heads-up bar sit, in points from the top-left corner of "interLow0000".
// The bar's picture leaves room for them; the clock's box draws the colon between the minutes and
// the seconds, so the numbers read "1:45". A number's point is the top-left corner of its leftmost place.
namespace assetgen::art::hud {

struct Spot {
    double x, y;
};

inline constexpr double kDigitW = 14, kDigitH = 20;  ///< "numTxt" places
inline constexpr double kLevelDigitW = 14, kLevelDigitH = 18;  ///< "numILv" places

inline constexpr Spot kLevel{10, 17};             ///< 2 places of "numILv" in the level badge
inline constexpr Spot kGoldIcon{208, 20};         ///< centre of "iconGold"
inline constexpr Spot kGold{226, 10};             ///< 7 places
inline constexpr Spot kRubyIcon{358, 20};         ///< centre of "iconRuby"
inline constexpr Spot kRuby{376, 10};             ///< 5 places
inline constexpr Spot kClockIcon{498, 20};        ///< centre of "iconClock"
inline constexpr Spot kMinutes{518, 10};          ///< 1 place
inline constexpr Spot kColon{kMinutes.x + kDigitW + 4, 20};  ///< the colon's centre, drawn into the clock's box
inline constexpr Spot kSeconds{kMinutes.x + kDigitW + 8, 10};  ///< 2 places
inline constexpr Spot kRightButton{770, 20};      ///< centre of play, settings or pause

/// The three boxes the numbers sit in (left, width): gold, drawn into the bar; rubies and the
/// clock, pictures of their own ("rubyBox0000", "clockBox0000", the clock's with its colon),
/// whose top-left corner goes at (left - 2, 4).
inline constexpr double kGoldBox[2] = {190, 142};
inline constexpr double kRubyBox[2] = {340, 122};
inline constexpr double kClockBox[2] = {480, 106};

}  // namespace assetgen::art::hud
