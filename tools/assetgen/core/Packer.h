#pragma once

#include <optional>
#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0;
};

/// Places rectangles in a bin no larger than maxSide × maxSide with a skyline, tallest first.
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
