#include "engine/overlay/PhotoPicker.h"

#include "engine/display/Quad.h"
#include "engine/display/ScrollPane.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"

#include <utility>

namespace engine {
namespace {

constexpr float kStageWidth = 800, kStageHeight = 480;
constexpr float kPanelX = 100, kPanelY = 30, kPanelWidth = 600, kPanelHeight = 420;
constexpr float kListX = 120, kListY = 80, kListWidth = 560, kListHeight = 300;
constexpr float kCancelX = 320, kCancelY = 392, kCancelWidth = 160, kCancelHeight = 44;
constexpr float kTapSlop = 5.0f;
constexpr Color kPanel = 0xFFF8EE, kRowA = 0xFBE9D7, kRowB = 0xFFFFFF, kInk = 0x5A3A2A, kButton = 0xB9A3E3;

/// Calls `then` when a touch that began on `target` ends on it.
void onTap(DisplayObject* target, std::function<void()> then) {
    target->addEventListener(TouchEvent::TOUCH, [target, then = std::move(then)](Event& event) {
        if (static_cast<TouchEvent&>(event).getTouch(target, TouchPhase::ENDED) != nullptr) then();
    });
}

}  // namespace

PhotoPicker::PhotoPicker() {
    auto dim = std::make_unique<Quad>(kStageWidth, kStageHeight, colors::BLACK);
    dim->setAlpha(0.5f);
    addChild(std::move(dim));
    auto panel = std::make_unique<Quad>(kPanelWidth, kPanelHeight, kPanel);
    panel->setPosition(kPanelX, kPanelY);
    addChild(std::move(panel));
    _title = addChild(std::make_unique<TextField>(kPanelWidth - 40, 40.0f, "", "Nanum", 18.0f, kInk, true));
    _title->setAutoScale(true);
    _title->setPosition(kPanelX + 20, kPanelY + 8);
    _list = addChild(std::make_unique<ScrollPane>(kListWidth, kListHeight, ScrollPane::Axis::Vertical));
    _list->setPosition(kListX, kListY);
    auto cancel = std::make_unique<Quad>(kCancelWidth, kCancelHeight, kButton);
    cancel->setName("photoCancel");
    cancel->setPosition(kCancelX, kCancelY);
    onTap(addChild(std::move(cancel)), [this] { finish(std::nullopt); });
    _cancelLabel = addChild(std::make_unique<TextField>(kCancelWidth, kCancelHeight, "", "Nanum", 17.0f, colors::WHITE, true));
    _cancelLabel->setPosition(kCancelX, kCancelY);
    _cancelLabel->setTouchable(false);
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
    _title->setText(_pictures.empty() ? _texts.title + "\n" + _texts.none : _texts.title);
    _cancelLabel->setText(_texts.cancel);
    Sprite& rows = _list->content();
    rows.removeChildren();
    for (std::size_t k = 0; k < _pictures.size(); ++k) {
        auto row = std::make_unique<Sprite>();
        row->setName("photoRow" + std::to_string(k));
        row->setY(ROW_HEIGHT * static_cast<float>(k));
        row->addChild(std::make_unique<Quad>(kListWidth, ROW_HEIGHT, k % 2 == 0 ? kRowA : kRowB));
        auto name = std::make_unique<TextField>(kListWidth - 20, ROW_HEIGHT, _pictures[k].filename().string(), "Nanum",
                                                15.0f, kInk, false);
        name->setHAlign(HAlign::LEFT);
        name->setAutoScale(true);
        name->setPosition(10, 0);
        name->setTouchable(false);
        row->addChild(std::move(name));
        Sprite* added = rows.addChild(std::move(row));
        onTap(added, [this, k] {
            if (_list->dragDistance() < kTapSlop && k < _pictures.size()) finish(_pictures[k]);
        });
    }
    _list->setContentLength(ROW_HEIGHT * static_cast<float>(_pictures.size()));
    _list->scrollTo(0);
    setVisible(true);
}

void PhotoPicker::close() {
    setVisible(false);
    _onDone = nullptr;
}

void PhotoPicker::finish(std::optional<std::filesystem::path> picked) {
    if (!isOpen()) return;
    auto done = std::move(_onDone);
    close();
    if (done) done(std::move(picked));
}

}  // namespace engine
