#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One texture page: a bitmap of width × height pixels that lives on the GPU. Made by a
/// `GraphicsDevice`; backends subclass it to hold their GPU object. The page keeps what is
/// needed to rebuild the GPU object after a lost context: its RGBA8 pixels, or the file it
/// was loaded from.
class TextureSource {
public:
    /// @param rgba row-major RGBA8 pixels (width · height · 4 bytes) or empty when `path` is set;
    ///             then `pixels()` reads them from the file on first use.
    TextureSource(int width, int height, std::vector<std::uint8_t> rgba, std::string path = {}, std::string name = {});
    virtual ~TextureSource() = default;
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    /// Size in pixels.
    [[nodiscard]] int width() const { return _width; }
    [[nodiscard]] int height() const { return _height; }
    /// A label for logs and recorded draws (the file name or the creator's name).
    [[nodiscard]] const std::string& name() const { return _name; }
    /// The kept pixel copy (may be empty for pages loaded from a file). A page that let go of
    /// its copy (`releasePixels`) reads it again from its file and keeps it until let go again.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    /// The file the page came from, if any.
    [[nodiscard]] const std::string& path() const { return _path; }
    /// Linear filtering when true (the default), nearest-pixel otherwise.
    [[nodiscard]] bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing) { _smoothing = smoothing; }
    /// Alpha (0..255) of the pixel at (x, y), or nullopt without a pixel copy or outside.
    [[nodiscard]] std::optional<std::uint8_t> alphaAt(int x, int y) const;

protected:
    /// Lets go of the pixel copy (once the GPU holds the picture); for pages whose
    /// `reloadPixels` can read it again.
    void releasePixels();
    /// Reads the page's pixels again from where they came from; false when it cannot (the default).
    [[nodiscard]] virtual bool reloadPixels(std::vector<std::uint8_t>& rgba) const;

private:
    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _pixels;
    mutable bool _released = false;
    std::string _path;
    std::string _name;
    bool _smoothing = true;
};

/// A picture: a region of a texture page, with optional trim frame, rotation and pivot.
/// Shared and immutable; display objects hold it through `std::shared_ptr`.
///
/// `region` is in page pixels. `frame` (when present) is the untrimmed box in the Starling
/// sense: the region is drawn at (−frame.x, −frame.y) inside a frame.width × frame.height
/// picture. `rotated` means the region lies turned 90° clockwise in the page.
class Texture {
public:
    Texture(std::shared_ptr<TextureSource> source, Rectangle region, std::optional<Rectangle> frame = std::nullopt,
            bool rotated = false, std::string name = {});

    /// A picture covering the whole page.
    static std::shared_ptr<Texture> fromSource(std::shared_ptr<TextureSource> source, std::string name = {});

    [[nodiscard]] const std::shared_ptr<TextureSource>& source() const { return _source; }
    [[nodiscard]] const Rectangle& region() const { return _region; }
    [[nodiscard]] const std::optional<Rectangle>& frame() const { return _frame; }
    [[nodiscard]] bool rotated() const { return _rotated; }
    [[nodiscard]] const std::string& name() const { return _name; }

    /// Width and height of the untrimmed picture in points.
    [[nodiscard]] float width() const;
    [[nodiscard]] float height() const;
    /// Where the stored pixels land inside the picture's own box (0, 0, width, height):
    /// the trim offset and the unrotated region size.
    [[nodiscard]] Rectangle drawRect() const;
    /// Page coordinates (0..1) of the drawn rectangle's corners in the order top-left,
    /// top-right, bottom-left, bottom-right, rotation applied.
    [[nodiscard]] std::array<Point, 4> cornerUVs() const;

    /// Optional pivot from the atlas, in picture points.
    [[nodiscard]] const std::optional<Point>& pivot() const { return _pivot; }
    void setPivot(std::optional<Point> pivot) { _pivot = pivot; }

private:
    std::shared_ptr<TextureSource> _source;
    Rectangle _region;
    std::optional<Rectangle> _frame;
    bool _rotated;
    std::string _name;
    std::optional<Point> _pivot;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
