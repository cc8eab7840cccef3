#include "game/ui/PopHowto.h"

#include <memory>
#include <utility>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"
#include "game/manager/SoundMgr.h"
#include "game/ui/PopupKit.h"

namespace petalia {

const std::array<PopHowto::Caption, 6> PopHowto::CAPTIONS = {{
    {"다양한 알바를\n고용할 수 있어요.", "You can hire a variety of employees.", 165, 140, 167, 50},
    {"식물과 손님의 말풍선을\n보고 터치하여\n주문대로 가져다 주세요.",
     "Please bring plants and customers what they want.", 465, 117, 160, 60},
    {"화분을 잘 돌보지\n않으면 시들어\n버려요.",
     "If you are not taking good care of the plants, the plants will wither.", 670, 60, 130, 60},
    {"잘못 터치한 물건은\n휴지통에 버려주세요.", "If you touch the wrong thing, throw it in the trash.", 140,
     426, 155, 50},
    {"전화주문도\n받을 수 있어요.", "You may get order by phone.", 330, 397, 155, 35},
    {"손님의 주문상품은\n계산대로 가져다\n주세요.", "Please bring ordered items to the counter.", 620, 379,
     130, 60},
}};

namespace {
constexpr float kCentreX = 400, kCentreY = 240;
constexpr float kCaptionSize = 12;
constexpr float kBackX = 24, kBackY = 18;
constexpr double kOpenSeconds = 0.2;
constexpr engine::Color kCaptionColor = 0xFFFFFF;
}  // namespace

PopHowto::PopHowto(std::function<int()> level, std::function<void()> startFirstDay)
    : _level(std::move(level)), _startFirstDay(std::move(startFirstDay)) {
    setName("PopHowto");
    setVisible(false);
    // Stretches about the stage's centre.
    setPivotX(kCentreX);
    setPivotY(kCentreY);
    setPosition(kCentreX, kCentreY);
    auto picture = std::make_unique<engine::Image>(
        hasRuntime() ? Assets::picture(Assets::getBg(), "howto0000") : nullptr);
    picture->setName("howtoPicture");  // takes the touches behind the guide
    addChild(std::move(picture));
    for (std::size_t k = 0; k < CAPTIONS.size(); ++k) {
        const Caption& c = CAPTIONS[k];
        engine::TextField* field =
            popup::text(*this, c.x, c.y, c.width, c.height, kCaptionSize, kCaptionColor);
        field->setText(Main::isKorean() ? c.korean : c.english);
        _captions[k] = field;
    }
    _backBtn = popup::button(*this, "howtoBackBtn", "backBtn0000", "backBtn0001", kBackX, kBackY,
                             [this] { close(); });
}

void PopHowto::init() {
    // The language is chosen once per run; the captions follow it when the popup first opens.
    for (std::size_t k = 0; k < CAPTIONS.size(); ++k) {
        _captions[k]->setText(Main::isKorean() ? CAPTIONS[k].korean : CAPTIONS[k].english);
    }
    _open = true;
    _backBtn->setTouchable(true);
    popup::open(*this, popup::Grow::Vertical, kOpenSeconds);
    popup::playCSound(SoundMgr::C_POP_OPEN);
}

void PopHowto::close() {
    if (!_open) return;
    popup::playCSound(SoundMgr::C_CLICK);
    _open = false;
    _backBtn->setTouchable(false);
    popup::close(*this, popup::Grow::Vertical, kOpenSeconds);
    if (_level && _level() == 1 && _startFirstDay) _startFirstDay();
}

nlohmann::json PopHowto::describe() const {
    if (!isOpen()) return nullptr;
    nlohmann::json texts = nlohmann::json::array();
    for (const engine::TextField* caption : _captions) {
        if (!caption->visible()) continue;
        texts.push_back({{"text", caption->text()},
                         {"x", caption->x()},
                         {"y", caption->y()},
                         {"width", caption->boxWidth()},
                         {"height", caption->boxHeight()}});
    }
    return {{"captions", texts.size()}, {"texts", std::move(texts)}};
}

void PopHowto::destroy() {
    _open = false;
    setVisible(false);
}

}  // namespace petalia
