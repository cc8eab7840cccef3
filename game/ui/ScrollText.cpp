#include "game/ui/ScrollText.h"

#include <algorithm>
#include <memory>

#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "engine/event/WheelEvent.h"
#include "game/util/TextFields.h"

namespace petalia {

namespace {

constexpr engine::Color kPaper = 0xFFFFFF;
constexpr engine::Color kInk = 0x4A3A34;

/// Headings ("제3조 (회원가입)") and the first line, the document's title, stand out.
bool isHeading(std::string_view line, bool first) {
    return first || (line.starts_with("제") && line.find("조") != std::string_view::npos && line.size() < 80);
}

}  // namespace

ScrollText::ScrollText(float width, float height, std::string_view text, engine::FontEngine& fonts, float fontSize)
    : _height(height) {
    auto paper = std::make_unique<engine::Quad>(width, height, kPaper);
    addChild(std::move(paper));
    setClipRect(engine::Rectangle{0.0f, 0.0f, width, height});

    _content = addChild(std::make_unique<engine::Sprite>());
    _content->setTouchable(false);  // the paper takes the finger
    float y = PADDING;
    bool first = true;
    for (const std::string_view line : splitFields(text, '\n')) {
        if (line.empty()) {
            y += fontSize;
            continue;
        }
        const bool heading = isHeading(line, first);
        auto paragraph = std::make_unique<engine::TextField>(width - 2 * PADDING, 1.0f, std::string(line), "Nanum",
                                                             heading && first ? fontSize + 3 : fontSize, kInk, heading);
        paragraph->setHAlign(engine::HAlign::LEFT);
        paragraph->setVAlign(engine::VAlign::TOP);
        const engine::TextLayout layout = paragraph->layout(fonts);
        const float lines = static_cast<float>(std::max<std::size_t>(1, layout.lines.size()));
        paragraph->setSize(width - 2 * PADDING, lines * layout.lineHeight + 2.0f);
        paragraph->setPosition(PADDING, y);
        y += paragraph->boxHeight() + PARAGRAPH_GAP;
        _paragraphs.push_back(_content->addChild(std::move(paragraph)));
        first = false;
    }
    _maxScroll = std::max(0.0f, y + PADDING - height);
    scrollTo(0.0f);

    addEventListener(engine::TouchEvent::TOUCH, [this](engine::Event& event) {
        const auto& touchEvent = static_cast<engine::TouchEvent&>(event);
        if (const engine::Touch* touch = touchEvent.getTouch(this, engine::TouchPhase::MOVED)) {
            const engine::Point now = touch->getLocation(this);
            const engine::Point before = touch->getPreviousLocation(this);
            onDrag(now.y - before.y);
        }
    });
    addEventListener(engine::WheelEvent::WHEEL, [this](engine::Event& event) {
        const auto& wheel = static_cast<engine::WheelEvent&>(event);
        scrollTo(_scroll + wheel.steps() * engine::WheelEvent::POINTS_PER_STEP);
        event.stopPropagation();
    });
}

void ScrollText::onDrag(float deltaY) { scrollTo(_scroll - deltaY); }

void ScrollText::scrollTo(float offset) {
    _scroll = std::clamp(offset, 0.0f, _maxScroll);
    _content->setY(-_scroll);
    for (engine::TextField* paragraph : _paragraphs) {
        const float top = paragraph->y() - _scroll;
        paragraph->setVisible(top + paragraph->boxHeight() > 0.0f && top < _height);
    }
}

}  // namespace petalia
