#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/PixelImage.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GraphicsDevice;
class Image;
class Quad;
class ScrollPane;
class TextField;

/// The words the picker shows (the engine knows no language).
struct PhotoPickerTexts {
    std::string title = "Pick a picture, or drop one on the window";
    std::string cancel = "Cancel";
    std::string none = "No pictures in the pictures folder";
};

/// The desktop's photo picker: a grid of the pictures of a folder over the game, each shown as
/// its thumbnail (the picture scaled to fit a square, keeping its proportions) with its file
/// name small beneath, dragged by a finger or the wheel, a tap picking one, and a cancel button.
///
/// Thumbnails are read only for the cells in view, a few each frame, so that a folder of many
/// large photos neither holds the picker up when it opens nor fills the memory; the thumbnails
/// of cells scrolled far out of view are let go and read again when they come back. A file the
/// reader cannot make a thumbnail of shows a plain placeholder and can still be picked (the
/// answer's reader then judges it).
///
/// Meant for the native layer (device pixels): it lays itself out in stage points scaled by the
/// stage's factors, and reads thumbnails at the pixel size they are drawn at. Cells are named
/// "photoCell0", "photoCell1", ...; the button "photoCancel".
class PhotoPicker final : public Sprite {
public:
    /// Reads `file` as a thumbnail whose sides are at most `maxSide` pixels; nothing when it
    /// cannot (not a picture, damaged, too large).
    using ThumbnailReader = std::function<std::optional<PixelImage>(const std::filesystem::path& file, int maxSide)>;
    enum class Thumbnail { Waiting, Shown, Unreadable };

    static constexpr int COLUMNS = 6;
    static constexpr float CELL_WIDTH = 120.0f, CELL_HEIGHT = 128.0f;
    /// The square a thumbnail is fitted into, centred in the top of its cell.
    static constexpr float THUMBNAIL_SIDE = 108.0f;
    /// Thumbnails read a frame at most: a large photo takes a good part of a frame to read.
    static constexpr int READS_PER_FRAME = 1;
    /// Rows above and below the view whose thumbnails are kept once read.
    static constexpr int KEPT_ROWS_OUTSIDE = 2;

    /// `device` makes the thumbnails' textures (not owned; null: only placeholders).
    explicit PhotoPicker(GraphicsDevice* device = nullptr);

    void setTexts(PhotoPickerTexts texts) { _texts = std::move(texts); }
    void setThumbnailReader(ThumbnailReader reader) { _reader = std::move(reader); }
    /// Shows `pictures`; `onDone` receives the one tapped, or nothing for cancel.
    void open(std::vector<std::filesystem::path> pictures, std::function<void(std::optional<std::filesystem::path>)> onDone);
    /// Hides it without an answer (a picture dropped on the window answered instead).
    void close();
    [[nodiscard]] bool isOpen() const { return visible(); }
    [[nodiscard]] const std::vector<std::filesystem::path>& pictures() const { return _pictures; }

    [[nodiscard]] Thumbnail thumbnail(std::size_t cell) const;
    /// The thumbnail's box in its cell's space (empty unless shown).
    [[nodiscard]] Rectangle thumbnailBounds(std::size_t cell) const;
    /// Thumbnails read since the picker opened (each read once while its cell stays near view).
    [[nodiscard]] int thumbnailsRead() const { return _thumbnailsRead; }
    /// Thumbnails held as textures now.
    [[nodiscard]] std::size_t thumbnailsHeld() const;
    /// The list the cells scroll in.
    [[nodiscard]] ScrollPane& list() { return *_list; }

private:
    struct Cell {
        Image* image = nullptr;
        Quad* placeholder = nullptr;
        Thumbnail state = Thumbnail::Waiting;
    };

    void finish(std::optional<std::filesystem::path> picked);
    void addCell(std::size_t index);
    /// The first and one past the last cell row the view shows.
    [[nodiscard]] std::pair<int, int> rowsInView() const;
    /// Lets go of the thumbnails far from view and reads those in view, nearest the top first.
    void updateThumbnails();
    void show(Cell& cell, PixelImage thumbnail);
    /// Lets go of a shown thumbnail's texture; it is read again when its cell comes near view.
    static void release(Cell& cell);

    GraphicsDevice* _device;
    PhotoPickerTexts _texts;
    ThumbnailReader _reader;
    std::vector<std::filesystem::path> _pictures;
    std::vector<Cell> _cells;
    std::function<void(std::optional<std::filesystem::path>)> _onDone;
    TextField* _title = nullptr;
    TextField* _emptyNote = nullptr;
    TextField* _cancelLabel = nullptr;
    ScrollPane* _list = nullptr;
    int _thumbnailPixels = 1;
    int _thumbnailsRead = 0;
};

}  // namespace engine
