#include "game/ui/PopPlantList.h"

#include <utility>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/display/ScrollPane.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "game/manager/SoundIds.h"
#include "game/Main.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/PlantMyData.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopupKit.h"
#include "game/util/Touches.h"

namespace petalia {
namespace {

constexpr float kBottomShown = 300, kBottomHidden = 500, kTopShown = 0, kTopHidden = -200;
constexpr float kPaneX = 5, kPaneY = 11, kPaneHeight = 178, kCardInset = 4, kCardTop = 14;
constexpr float kTextX = 60, kTextY = 70, kTextWidth = 560, kTextHeight = 60, kTextSize = 18;
constexpr float kButtonX = 660, kButtonY = 68;
constexpr double kSlideSeconds = 0.3;
constexpr engine::Color kTextColor = 0x5a3a2a;

const char* const kKoreanEmpty = "식물은 식물관리 메뉴에서 얻을 수 있습니다.";
const char* const kEnglishEmpty = "Plants can be obtained from the plant management menu.";

}  // namespace

std::string PopPlantList::kindsForPlace(int place) {
    if (place >= 1 && place <= 9) return "A";
    if (place >= 10 && place <= 27) return "B,C,D,E,F";
    if (place >= 28 && place <= 30) return "G";
    if (place == 31 || place == 32) return "H";
    return "";
}

bool PopPlantList::fromBottom(int place) { return (place >= 1 && place <= 3) || (place >= 10 && place <= 30); }

PopPlantList::PopPlantList(ShopActions actions) : _actions(std::move(actions)) {
    setName("PopPlantList");
    setVisible(false);
    popup::picture(*this, "plantImg0000", 0, 0)->setTouchable(true);
    _strip = addChild(std::make_unique<engine::ScrollPane>(VIEW_LENGTH, kPaneHeight, engine::ScrollPane::Axis::Horizontal));
    _strip->setPosition(kPaneX, kPaneY);
    for (int k = 0; k < CARDS; ++k) {
        PlantInfo* card = _strip->content().addChild(std::make_unique<PlantInfo>());
        card->setName("listCard" + std::to_string(k));
        card->setPosition(kCardInset + CARD_STEP * static_cast<float>(k), kCardTop);
        onTouchEnded(card, [this, k] {
            if (_strip->dragDistance() < TAP_SLOP) tapCard(k);
        });
        _cards[static_cast<std::size_t>(k)] = card;
    }
    _emptyText = popup::text(*this, kTextX, kTextY, kTextWidth, kTextHeight, kTextSize, kTextColor);
    _plantBtn = popup::frames(*this, "plantBtn", kButtonX, kButtonY);
    _plantBtn->setName("listPlantBtn");
    _plantBtn->setTouchable(true);
    onTouchEnded(_plantBtn, [this] {
        if (!isOpen()) return;
        if (_actions.showPopManage) _actions.showPopManage();
        close();
    });
}

PopPlantList::~PopPlantList() = default;

void PopPlantList::init(int place) {
    if (kindsForPlace(place).empty()) return;
    _place = place;
    const bool korean = Main::isKorean();
    _emptyText->setText(korean ? kKoreanEmpty : kEnglishEmpty);
    _plantBtn->setCurrentFrame(korean ? 0 : 1);

    const bool bottom = fromBottom(place);
    setVisible(true);
    _open = true;
    setY(bottom ? kBottomHidden : kTopHidden);
    if (engine::Juggler* tweens = popup::juggler()) {
        tweens->removeTweens(this);
        tweens->tween(this, kSlideSeconds, {{"y", bottom ? kBottomShown : kTopShown}},
                      engine::TweenOptions().withEase(&engine::Ease::backOut));
    } else {
        setY(bottom ? kBottomShown : kTopShown);
    }
    fillCards();
    _strip->setContentLength(CARD_STEP * static_cast<float>(std::min<std::size_t>(_listed.size(), CARDS)));
    _strip->scrollTo(0);
    popup::playSound(sfx::POPUP_OPEN);
}

void PopPlantList::fillCards() {
    _listed = PlantMgr::getInstance().getPlantByCate(kindsForPlace(_place));
    for (std::size_t k = 0; k < _cards.size(); ++k) {
        PlantInfo& card = *_cards[k];
        if (k >= _listed.size()) {
            card.destroy();
            continue;
        }
        const auto& plant = _listed[k];
        card.init(plant, plant->pos != 0);
        if (plant->pos == _place) card.select();
    }
    const bool none = _listed.empty();
    _emptyText->setVisible(none);
    _plantBtn->setVisible(none);
}

void PopPlantList::tapCard(int k) {
    if (!isOpen() || k < 0 || k >= static_cast<int>(std::min<std::size_t>(_listed.size(), CARDS))) return;
    const std::shared_ptr<PlantMyData> tapped = _listed[static_cast<std::size_t>(k)];
    const std::shared_ptr<PlantMyData> standing = PlantMgr::getInstance().getDataByPos(_place);
    if (standing == tapped) {
        tapped->pos = 0;
    } else {
        if (standing) standing->pos = 0;
        tapped->pos = _place;
    }
    if (_actions.updateGame) _actions.updateGame();
    fillCards();
    // The card tapped last shows selected, also when it took its plant off the place.
    _cards[static_cast<std::size_t>(k)]->select();
    popup::playSound(sfx::POPUP_CLOSE);
}

void PopPlantList::close() {
    if (!_open) return;
    closed();
    popup::playSound(sfx::POPUP_CLOSE);
    engine::Juggler* tweens = popup::juggler();
    if (tweens == nullptr) {
        destroy();
        return;
    }
    tweens->removeTweens(this);
    tweens->tween(this, kSlideSeconds, {{"y", fromBottom(_place) ? kBottomHidden : kTopHidden}},
                  engine::TweenOptions().withEase(&engine::Ease::quadIn).withOnComplete([this] { destroy(); }));
}

void PopPlantList::destroy() {
    if (engine::Juggler* tweens = popup::juggler()) tweens->removeTweens(this);
    if (_open) closed();
    setVisible(false);
}

void PopPlantList::closed() {
    _open = false;
    if (_actions.listClosed) _actions.listClosed();
}

nlohmann::json PopPlantList::describe() const {
    if (!isOpen()) return nullptr;
    nlohmann::json plants = nlohmann::json::array();
    for (const PlantInfo* card : _cards) {
        if (card->shows() == PlantInfo::Shows::Plant) plants.push_back(card->describe());
    }
    return {{"place", _place},
            {"kinds", kindsForPlace(_place)},
            {"plants", plants},
            {"offset", _strip->offset()},
            {"minOffset", _strip->minOffset()},
            {"empty", _emptyText->visible()}};
}

}  // namespace petalia
