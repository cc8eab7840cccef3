#include "core/Packer.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {

struct Segment {
    int x, y, width;
};

// Bottom-left skyline placement into a bin of fixed width; answers the used height or nothing.
std::optional<int> placeAll(const std::vector<PackSize>& sizes, const std::vector<size_t>& order, int binWidth,
                            int maxHeight, int padding, std::vector<PackedRect>& out) {
    std::vector<Segment> skyline{{0, 0, binWidth}};
    int usedHeight = 0;
    for (size_t index : order) {
        const int w = sizes[index].width + padding;
        const int h = sizes[index].height + padding;
        int bestY = -1, bestX = 0;
        size_t bestSegment = 0;
        for (size_t s = 0; s < skyline.size(); ++s) {
            if (skyline[s].x + w > binWidth) break;
            int y = 0, covered = 0;
            for (size_t t = s; t < skyline.size() && covered < w; ++t) {
                y = std::max(y, skyline[t].y);
                covered += skyline[t].width;
            }
            if (covered < w || y + h > maxHeight) continue;
            if (bestY < 0 || y < bestY) {
                bestY = y;
                bestX = skyline[s].x;
                bestSegment = s;
            }
        }
        if (bestY < 0) return std::nullopt;
        out[index] = {bestX, bestY};
        usedHeight = std::max(usedHeight, bestY + h);
        // Raise the skyline under the new rectangle.
        Segment raised{bestX, bestY + h, w};
        size_t end = bestSegment;
        while (end < skyline.size() && skyline[end].x + skyline[end].width <= bestX + w) ++end;
        if (end < skyline.size() && skyline[end].x < bestX + w) {
            const int cut = bestX + w - skyline[end].x;
            skyline[end].x += cut;
            skyline[end].width -= cut;
        }
        skyline.erase(skyline.begin() + static_cast<long>(bestSegment), skyline.begin() + static_cast<long>(end));
        skyline.insert(skyline.begin() + static_cast<long>(bestSegment), raised);
        // Merge neighbours at the same height.
        for (size_t s = 0; s + 1 < skyline.size();) {
            if (skyline[s].y == skyline[s + 1].y) {
                skyline[s].width += skyline[s + 1].width;
                skyline.erase(skyline.begin() + static_cast<long>(s) + 1);
            } else {
                ++s;
            }
        }
    }
    return usedHeight;
}

}  // namespace

std::optional<PackResult> pack(const std::vector<PackSize>& sizes, int maxSide, int padding) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    int widest = 0;
    for (const auto& s : sizes) widest = std::max(widest, s.width + padding);
    std::optional<PackResult> best;
    for (int binWidth = 64; binWidth <= maxSide; binWidth *= 2) {
        if (binWidth < widest) continue;
        std::vector<PackedRect> positions(sizes.size());
        const auto height = placeAll(sizes, order, binWidth, maxSide, padding, positions);
        if (!height) continue;
        const long area = static_cast<long>(binWidth) * *height;
        if (!best || area < static_cast<long>(best->width) * best->height)
            best = PackResult{binWidth, std::max(*height, 1), std::move(positions)};
    }
    return best;
}

}  // namespace assetgen
