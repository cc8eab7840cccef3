#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Canvas.h"
#include "core/Family.h"

namespace assetgen {

/// Collects the pictures of one Starling/Sparrow atlas, then packs them into STEM.ptex + STEM.xml
/// (at most 2048 × 2048, transparent borders trimmed, identical frames stored once) and draws
/// its contact sheet. Every picture is reported through the run's list.
/// Where a picture hangs from, in pixels of its untrimmed frame (written as pivotX/pivotY).
struct Pivot {
    double x = 0, y = 0;
};

class AtlasBuilder {
public:
    AtlasBuilder(std::string stem, const Run& run);

    /// A single picture; `name` is the full name, as the game asks for it ("interLow0000").
    void picture(const std::string& name, int width, int height, const std::function<void(Canvas&)>& draw,
                 std::optional<Pivot> pivot = std::nullopt);
    /// A clip: `frames` pictures named prefix0000, prefix0001, ... all of one size.
    void clip(const std::string& prefix, int frames, int width, int height,
              const std::function<void(Canvas&, int frame)>& draw, std::optional<Pivot> pivot = std::nullopt);

    /// Packs and writes the atlas and its contact sheet into the run's folders.
    void write() const;

private:
    struct Entry {
        std::string name;
        Canvas canvas;
        std::optional<Pivot> pivot;
    };
    void add(const std::string& name, int width, int height, const std::function<void(Canvas&)>& draw,
             std::optional<Pivot> pivot);

    std::string stem_;
    const Run& run_;
    std::vector<Entry> entries_;
};

/// Labelled review sheets of named pictures, each drawn once: pictures of 300 px or more on a side
/// at full size on a page of their own (DIR/STEM-NAME.png), the rest in a grid, each cell scaled
/// to fit and its name under it (DIR/STEM-N.png, one page per 80 pictures).
struct SheetItem {
    std::string label;
    const Canvas* canvas;
};
void writeContactSheet(const std::filesystem::path& dir, const std::string& stem, const std::vector<SheetItem>& items);

/// A stand-alone bitmap under the asset folder, a texture file (for example "exit/exitBg0005.ptex"), listed as "bitmap NAME";
/// its review page is DIR/bitmap-NAME.png with "/" turned into "-".
void writeBitmap(const Run& run, const std::string& relativePath, int width, int height,
                 const std::function<void(Canvas&)>& draw);

/// Four-digit frame suffix: frameName("fpot", 3) is "fpot0003".
std::string frameName(const std::string& prefix, int frame);

}  // namespace assetgen
