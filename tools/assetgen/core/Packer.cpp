#include "core/Packer.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {

struct Area {
    int x, y, width, height;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(const Area& o) const { return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom(); }
    bool overlaps(const Area& o) const { return o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom(); }
};

// Maximal-rectangles placement into a bin of fixed width: the free space is kept as every largest
// empty rectangle (they overlap), each picture goes where its bottom edge lands highest, then
// leftmost. Unlike a skyline it can fill the room left beside and under tall pictures. Answers the
// used height or nothing.
std::optional<int> placeAll(const std::vector<PackSize>& sizes, const std::vector<size_t>& order, int binWidth,
                            int maxHeight, int padding, std::vector<PackedRect>& out) {
    std::vector<Area> free{{0, 0, binWidth, maxHeight}};
    int usedHeight = 0;
    for (size_t index : order) {
        const int w = sizes[index].width + padding;
        const int h = sizes[index].height + padding;
        const Area* best = nullptr;
        for (const Area& f : free) {
            if (w > f.width || h > f.height) continue;
            if (!best || f.y < best->y || (f.y == best->y && f.x < best->x)) best = &f;
        }
        if (!best) return std::nullopt;
        const Area placed{best->x, best->y, w, h};
        out[index] = {placed.x, placed.y};
        usedHeight = std::max(usedHeight, placed.bottom());
        // Cut the placed picture out of every free rectangle it overlaps.
        std::vector<Area> next;
        for (const Area& f : free) {
            if (!f.overlaps(placed)) {
                next.push_back(f);
                continue;
            }
            if (placed.x > f.x) next.push_back({f.x, f.y, placed.x - f.x, f.height});
            if (placed.right() < f.right()) next.push_back({placed.right(), f.y, f.right() - placed.right(), f.height});
            if (placed.y > f.y) next.push_back({f.x, f.y, f.width, placed.y - f.y});
            if (placed.bottom() < f.bottom()) next.push_back({f.x, placed.bottom(), f.width, f.bottom() - placed.bottom()});
        }
        // Drop rectangles inside others (of two equal ones, the later).
        free.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside = j != i && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i);
            if (!inside) free.push_back(next[i]);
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
