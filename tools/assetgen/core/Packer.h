#pragma once

#include <optional>
#include <vector>

namespace assetgen {

/// The largest page side every loader of the game takes, and the gap kept between packed pictures
/// so filtering never bleeds a neighbour in.
inline constexpr int kMaxAtlasSide = 2048;
inline constexpr int kAtlasPadding = 2;

struct PackedRect {
    int x = 0, y = 0;
};

/// Places rectangles in a bin no larger than maxSide × maxSide (maximal free rectangles, tallest first).
/// Deterministic: equal inputs give equal placements. Returns the bin size and one position per
/// input rectangle (in input order), or nothing when they cannot fit.
struct PackResult {
    int width = 0, height = 0;
    std::vector<PackedRect> positions;
};

struct PackSize {
    int width = 0, height = 0;
};

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int maxSide, int padding);

}  // namespace assetgen
