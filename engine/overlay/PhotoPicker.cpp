#include "engine/overlay/PhotoPicker.h"

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/ScrollPane.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "engine/platform/Utf8.h"
#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr float kStageWidth = 800, kStageHeight = 480;
constexpr float kPanelX = 24, kPanelY = 12, kPanelWidth = 752, kPanelHeight = 456;
constexpr float kListX = 40, kListY = 60, kListHeight = 336;
constexpr float kListWidth = PhotoPicker::CELL_WIDTH * PhotoPicker::COLUMNS;
constexpr float kCancelX = 320, kCancelY = 408, kCancelWidth = 160, kCancelHeight = 44;
// Within a cell: the square's frame, the thumbnail's square inside it, the name beneath.
constexpr float kFrameX = 4, kFrameY = 2, kFrameSide = PhotoPicker::THUMBNAIL_SIDE + 4;
constexpr float kThumbX = kFrameX + 2, kThumbY = kFrameY + 2;
constexpr float kNameY = kFrameY + kFrameSide, kNameHeight = PhotoPicker::CELL_HEIGHT - kNameY;
constexpr int kMostThumbnailPixels = 1024;
constexpr std::size_t kMostNameCharacters = 18;
constexpr float kTapSlop = 5.0f;
constexpr Color kPanel = 0xFFF8EE, kFrame = 0xF1E2D3, kPlaceholder = 0xCFC3B8, kInk = 0x5A3A2A, kButton = 0xB9A3E3;

/// Calls `then` when a touch that began on `target` ends on it.
void onTap(DisplayObject* target, std::function<void()> then) {
    target->addEventListener(TouchEvent::TOUCH, [target, then = std::move(then)](Event& event) {
        if (static_cast<TouchEvent&>(event).getTouch(target, TouchPhase::ENDED) != nullptr) then();
    });
}

/// A file name as a cell shows it: readable whatever its bytes, and cut with an ellipsis when
/// too long for one small line.
std::string shownName(const std::filesystem::path& file) {
    const std::string name = utf8Sanitized(file.filename().string());
    if (utf8Length(name) <= kMostNameCharacters) return name;
    return std::string(utf8Prefix(name, kMostNameCharacters - 1)) + "\u2026";
}

}  // namespace

PhotoPicker::PhotoPicker(GraphicsDevice* device) : _device(device) {
    auto dim = std::make_unique<Quad>(kStageWidth, kStageHeight, colors::BLACK);
    dim->setAlpha(0.5f);
    addChild(std::move(dim));
    auto panel = std::make_unique<Quad>(kPanelWidth, kPanelHeight, kPanel);
    panel->setPosition(kPanelX, kPanelY);
    addChild(std::move(panel));
    _title = addChild(std::make_unique<TextField>(kPanelWidth - 40, 40.0f, "", "Nanum", 18.0f, kInk, true));
    _title->setAutoScale(true);
    _title->setPosition(kPanelX + 20, kPanelY + 6);
    _list = addChild(std::make_unique<ScrollPane>(kListWidth, kListHeight, ScrollPane::Axis::Vertical));
    _list->setPosition(kListX, kListY);
    _emptyNote = addChild(std::make_unique<TextField>(kListWidth, kListHeight, "", "Nanum", 17.0f, kInk, false));
    _emptyNote->setPosition(kListX, kListY);
    _emptyNote->setTouchable(false);
    auto cancel = std::make_unique<Quad>(kCancelWidth, kCancelHeight, kButton);
    cancel->setName("photoCancel");
    cancel->setPosition(kCancelX, kCancelY);
    onTap(addChild(std::move(cancel)), [this] { finish(std::nullopt); });
    _cancelLabel = addChild(std::make_unique<TextField>(kCancelWidth, kCancelHeight, "", "Nanum", 17.0f, colors::WHITE, true));
    _cancelLabel->setPosition(kCancelX, kCancelY);
    _cancelLabel->setTouchable(false);
    addEventListener(Event::ENTER_FRAME, [this](Event&) {
        if (isOpen()) updateThumbnails();
    });
    setVisible(false);
}

void PhotoPicker::open(std::vector<std::filesystem::path> pictures,
                       std::function<void(std::optional<std::filesystem::path>)> onDone) {
    _pictures = std::move(pictures);
    _onDone = std::move(onDone);
    if (const Stage* owner = stage()) {
        setScaleX(owner->scaleFactorX());
        setScaleY(owner->scaleFactorY());
    }
    // Read at the size drawn, so that a thumbnail is neither blurred nor larger than needed.
    const float drawnSide = THUMBNAIL_SIDE * std::max(scaleX(), scaleY());
    _thumbnailPixels = std::clamp(static_cast<int>(std::ceil(drawnSide)), 1, kMostThumbnailPixels);
    _thumbnailsRead = 0;
    _title->setText(_texts.title);
    _emptyNote->setText(_texts.none);
    _emptyNote->setVisible(_pictures.empty());
    _cancelLabel->setText(_texts.cancel);
    _list->content().removeChildren();
    _cells.assign(_pictures.size(), Cell{});
    for (std::size_t k = 0; k < _pictures.size(); ++k) addCell(k);
    const auto rows = static_cast<float>((_pictures.size() + COLUMNS - 1) / COLUMNS);
    _list->setContentLength(CELL_HEIGHT * rows);
    _list->scrollTo(0);
    setVisible(true);
}

void PhotoPicker::addCell(std::size_t index) {
    auto cell = std::make_unique<Sprite>();
    cell->setName("photoCell" + std::to_string(index));
    cell->setPosition(CELL_WIDTH * static_cast<float>(index % COLUMNS), CELL_HEIGHT * static_cast<float>(index / COLUMNS));
    // The whole cell takes the tap, the gaps around its square too.
    auto target = std::make_unique<Quad>(CELL_WIDTH, CELL_HEIGHT, colors::BLACK);
    target->setAlpha(0.0f);
    cell->addChild(std::move(target));
    auto frame = std::make_unique<Quad>(kFrameSide, kFrameSide, kFrame);
    frame->setPosition(kFrameX, kFrameY);
    frame->setTouchable(false);
    cell->addChild(std::move(frame));
    auto placeholder = std::make_unique<Quad>(THUMBNAIL_SIDE, THUMBNAIL_SIDE, kPlaceholder);
    placeholder->setName("photoPlaceholder");
    placeholder->setPosition(kThumbX, kThumbY);
    placeholder->setTouchable(false);
    placeholder->setVisible(false);
    _cells[index].placeholder = cell->addChild(std::move(placeholder));
    auto image = std::make_unique<Image>(nullptr);
    image->setName("photoThumbnail");
    image->setTouchable(false);
    image->setVisible(false);
    _cells[index].image = cell->addChild(std::move(image));
    auto name = std::make_unique<TextField>(CELL_WIDTH - 2 * kFrameX, kNameHeight, shownName(_pictures[index]),
                                            "Nanum", 11.0f, kInk, false);
    name->setAutoScale(true);
    name->setPosition(kFrameX, kNameY);
    name->setTouchable(false);
    cell->addChild(std::move(name));
    onTap(_list->content().addChild(std::move(cell)), [this, index] {
        if (_list->dragDistance() < kTapSlop && index < _pictures.size()) finish(_pictures[index]);
    });
}

std::pair<int, int> PhotoPicker::rowsInView() const {
    const int rows = static_cast<int>((_cells.size() + COLUMNS - 1) / COLUMNS);
    const float top = -_list->offset();
    const int first = std::clamp(static_cast<int>(std::floor(top / CELL_HEIGHT)), 0, rows);
    const int end = std::clamp(static_cast<int>(std::ceil((top + kListHeight) / CELL_HEIGHT)), first, rows);
    return {first, end};
}

void PhotoPicker::updateThumbnails() {
    const auto [first, end] = rowsInView();
    for (std::size_t k = 0; k < _cells.size(); ++k) {
        const int row = static_cast<int>(k / COLUMNS);
        Cell& cell = _cells[k];
        if (row < first - KEPT_ROWS_OUTSIDE || row >= end + KEPT_ROWS_OUTSIDE) release(cell);
    }
    int reads = READS_PER_FRAME;
    const std::size_t last = std::min(_cells.size(), static_cast<std::size_t>(end) * COLUMNS);
    for (std::size_t k = static_cast<std::size_t>(first) * COLUMNS; k < last && reads > 0; ++k) {
        Cell& cell = _cells[k];
        if (cell.state != Thumbnail::Waiting) continue;
        --reads;
        ++_thumbnailsRead;
        auto thumbnail = _reader ? _reader(_pictures[k], _thumbnailPixels) : std::nullopt;
        if (thumbnail && !thumbnail->empty()) show(cell, std::move(*thumbnail));
        if (cell.state != Thumbnail::Shown) {
            cell.state = Thumbnail::Unreadable;
            cell.placeholder->setVisible(true);
        }
    }
}

void PhotoPicker::show(Cell& cell, PixelImage thumbnail) {
    if (_device == nullptr) return;
    const int width = thumbnail.width, height = thumbnail.height;
    auto page = _device->createTexture(width, height, std::move(thumbnail.rgba), "photoThumbnail");
    if (!page) return;
    cell.image->setTexture(Texture::fromSource(std::move(page)));
    cell.image->readjustSize();
    const float scale = THUMBNAIL_SIDE / static_cast<float>(std::max(width, height));
    cell.image->setScale(scale);
    cell.image->setPosition(kThumbX + (THUMBNAIL_SIDE - static_cast<float>(width) * scale) / 2,
                            kThumbY + (THUMBNAIL_SIDE - static_cast<float>(height) * scale) / 2);
    cell.image->setVisible(true);
    cell.state = Thumbnail::Shown;
}

void PhotoPicker::release(Cell& cell) {
    if (cell.state != Thumbnail::Shown) return;
    cell.image->setTexture(nullptr);
    cell.image->setVisible(false);
    cell.state = Thumbnail::Waiting;
}

PhotoPicker::Thumbnail PhotoPicker::thumbnail(std::size_t cell) const {
    return cell < _cells.size() ? _cells[cell].state : Thumbnail::Waiting;
}

Rectangle PhotoPicker::thumbnailBounds(std::size_t cell) const {
    if (thumbnail(cell) != Thumbnail::Shown) return {};
    const Image* image = _cells[cell].image;
    return image->getBounds(image->parent());
}

std::size_t PhotoPicker::thumbnailsHeld() const {
    return static_cast<std::size_t>(
        std::count_if(_cells.begin(), _cells.end(), [](const Cell& cell) { return cell.state == Thumbnail::Shown; }));
}

void PhotoPicker::close() {
    setVisible(false);
    _onDone = nullptr;
    // The cells stay until the next opening (a tap on one may be closing it), their pictures not.
    for (Cell& cell : _cells) release(cell);
}

void PhotoPicker::finish(std::optional<std::filesystem::path> picked) {
    if (!isOpen()) return;
    auto done = std::move(_onDone);
    close();
    if (done) done(std::move(picked));
}

}  // namespace engine
