#include "game/ui/PopShop.h"

#include <memory>

#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Main.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/SoundIds.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PopupKit.h"

namespace petalia {
namespace {

// Popup-local points, its origin at the stage's centre (the board is 440 x 300).
constexpr float kColumnX = 115;
constexpr float kPictureTop = -100, kPictureSize = 96;
constexpr float kBadgeTop = -2, kBadgeWidth = 56, kBadgeTextX = 24, kBadgeDigitsY = 3;
constexpr float kValueTops[2] = {28, 50};
constexpr float kDigitWidth = 14;
constexpr int kValueDigits = 7, kPriceDigits = 6, kLevelDigits = 2;
constexpr float kIconCentres[2] = {38, 60};
constexpr float kDescX = -220, kDescY = 76, kDescWidth = 440, kDescHeight = 20, kDescSize = 15;
constexpr float kCoinX = -52, kCoinY = 108, kCoinScale = 0.6F, kPriceX = -32, kPriceY = 98;
constexpr float kOkX = -130, kCancelX = 10, kButtonY = 126;
constexpr double kOpenSeconds = 0.3;
constexpr double kPollSeconds = 0.1;
constexpr engine::Color kDescColor = 0x5a3a2a;

constexpr int kGoldCoinFrame = 2;

int columnValue(const ItemData& data, PopShop::Column column, int level) {
    switch (column) {
        case PopShop::Column::Etc:
            return ItemData::valueAt(data.etc, level);
        case PopShop::Column::Time:
            return ItemData::valueAt(data.time, level);
        case PopShop::Column::Gold:
            return ItemData::valueAt(data.gold, level);
        case PopShop::Column::Speed:
            return ItemData::valueAt(data.speed, level);
        case PopShop::Column::None:
            return 0;
    }
    return 0;
}

}  // namespace

PopShop::Effect PopShop::effectOf(int item) {
    using C = Column;
    switch (item) {
        case ItemMgr::FLOOR:
        case ItemMgr::MAT:
        case ItemMgr::CANDLE:
        case ItemMgr::ALBA3:
            return {0, C::Etc, -1, C::None};
        case ItemMgr::OTABLE:
        case ItemMgr::STABLE:
        case ItemMgr::PTABLE:
        case ItemMgr::FTABLE:
            return {8, C::Etc, -1, C::None};
        case ItemMgr::COUNTER:
            return {11, C::Time, 1, C::Gold};
        case ItemMgr::WINDOW:
            return {2, C::Etc, -1, C::None};
        case ItemMgr::TRASH:
            return {12, C::Etc, -1, C::None};
        case ItemMgr::PHONE:
            return {3, C::Time, 1, C::Gold};
        case ItemMgr::SEED:
        case ItemMgr::ETC:
        case ItemMgr::BASKET:
        case ItemMgr::WRAPPER:
            return {1, C::Gold, -1, C::None};
        case ItemMgr::WATERING:
            return {4, C::Time, -1, C::None};
        case ItemMgr::TONIC:
            return {7, C::Etc, -1, C::None};
        case ItemMgr::SPRAYER:
            return {5, C::Time, -1, C::None};
        case ItemMgr::PESTICIDE:
            return {6, C::Etc, -1, C::None};
        case ItemMgr::LUMI:
            return {10, C::Speed, 9, C::Etc};
        case ItemMgr::ALBA1:
        case ItemMgr::ALBA2:
            return {10, C::Speed, -1, C::None};
        default:
            // The nine buckets.
            if (item >= ItemMgr::BUCKET1 && item <= ItemMgr::BUCKET9) return {5, C::Time, -1, C::None};
            return {0, C::None, -1, C::None};
    }
}

PopShop::PopShop(ShopActions actions) : _actions(std::move(actions)) {
    setName("PopShop");
    setVisible(false);
    popup::veil(*this);
    popup::picture(*this, "popImage0000", 0, 0);
    popup::picture(*this, "shopImage0000", 0, 0);
    for (int k = 0; k < 2; ++k) {
        Side& side = k == 0 ? _left : _right;
        const float cx = k == 0 ? -kColumnX : kColumnX;
        side.picture = popup::frames(*this, "shopItem", cx - kPictureSize / 2, kPictureTop);
        side.badge = addChild(std::make_unique<engine::Sprite>());
        side.badge->setTouchable(false);
        side.badge->setPosition(cx - kBadgeWidth / 2, kBadgeTop);
        popup::picture(*side.badge, "shopLevelBg0000", 0, 0);
        side.level = side.badge->addChild(std::make_unique<NumObj>(kLevelDigits, false, "numILv", 1));
        side.level->setPosition(kBadgeTextX, kBadgeDigitsY);
        for (int row = 0; row < 2; ++row) {
            auto* value = addChild(std::make_unique<NumObj>(kValueDigits, false, "numTxt", 1));
            value->setTouchable(false);
            value->setPosition(cx - kValueDigits * kDigitWidth / 2, kValueTops[row]);
            side.values[static_cast<std::size_t>(row)] = value;
        }
    }
    for (int row = 0; row < 2; ++row) {
        _icons[static_cast<std::size_t>(row)] = popup::frames(*this, "shopIcon", 0, kIconCentres[row]);
    }
    _desc = popup::text(*this, kDescX, kDescY, kDescWidth, kDescHeight, kDescSize, kDescColor);
    engine::MovieClip* coin = popup::frames(*this, "chargeIcon", kCoinX, kCoinY);
    coin->setCurrentFrame(kGoldCoinFrame);
    coin->setScale(kCoinScale);
    _price = addChild(std::make_unique<NumObj>(kPriceDigits, false, "numTxt", 1));
    _price->setTouchable(false);
    _price->setPosition(kPriceX, kPriceY);

    _okBtn = popup::button(*this, "shopOkBtn", "okBtn0000", "okBtn0001", kOkX, kButtonY, [this] { buy(); });
    _cancelBtn = popup::button(*this, "shopCancelBtn", "cancelBtn0000", "cancelBtn0001", kCancelX, kButtonY,
                               [this] { close(); });
}

PopShop::~PopShop() {
    if (_waitCall != 0 && popup::juggler() != nullptr) popup::juggler()->removeByID(_waitCall);
}

void PopShop::fillSide(Side& side, int level, int step) {
    const ItemMgr& items = ItemMgr::getInstance();
    for (engine::MovieClip* icon : _icons) icon->setVisible(false);
    for (NumObj* value : side.values) value->setVisible(false);
    side.picture->setCurrentFrame(items.getThumbFrm(_item, step));
    side.level->setNum(level);
    const Effect effect = effectOf(_item);
    const ItemData& data = items.getItemEff(_item);
    const std::array<std::pair<int, Column>, 2> rows{
        {{effect.firstIcon, effect.first}, {effect.secondIcon, effect.second}}};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto [icon, column] = rows[row];
        if (column == Column::None) continue;
        _icons[row]->setCurrentFrame(icon);
        _icons[row]->setVisible(true);
        side.values[row]->setNum(columnValue(data, column, level));
        side.values[row]->setVisible(true);
    }
}

void PopShop::init(int item) {
    const ItemMgr& items = ItemMgr::getInstance();
    _item = item;
    const int level = items.getItem(item);
    const int maxLevel = items.getMaxLv(item);
    const bool owned = level > 0;
    const bool more = level < maxLevel;
    for (Side* side : {&_left, &_right}) {
        const bool shown = side == &_left ? owned : more;
        side->picture->setVisible(shown);
        side->badge->setVisible(shown);
        for (NumObj* value : side->values) value->setVisible(false);
    }
    for (engine::MovieClip* icon : _icons) icon->setVisible(false);
    if (owned) fillSide(_left, level, 0);
    if (more) {
        fillSide(_right, level + 1, 1);
        _price->setNum(items.getItemEff(item).price[static_cast<std::size_t>(level)]);
    } else {
        for (engine::MovieClip* icon : _icons) icon->setVisible(false);
        _price->setNum(0);
    }
    const ItemData& data = items.getItemEff(item);
    _desc->setText(Main::isKorean() ? data.kDesc : data.eDesc);
    _open = true;
    popup::open(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_OPEN);
}

void PopShop::buy() {
    if (!isOpen() || waiting()) return;
    ItemMgr& items = ItemMgr::getInstance();
    const int level = items.getItem(_item);
    if (level >= items.getMaxLv(_item)) {
        popup::playSound(sfx::REFUSED);
        return;
    }
    const int price = items.getItemEff(_item).price[static_cast<std::size_t>(level)];
    const int gold = _actions.gold ? _actions.gold() : 0;
    if (gold < price) {
        popup::playSound(sfx::REFUSED);
        if (_actions.showPopup) _actions.showPopup("link_charge", {});
        return;
    }
    if (_actions.setGold) _actions.setGold(gold - price);
    items.setItem(_item, level + 1);
    if (_actions.save) _actions.save(action::Save{});
    engine::Juggler* tweens = popup::juggler();
    if (tweens == nullptr || !_actions.answered) {
        finishBuying();
        return;
    }
    // Asked again every 0.1 s until the server has taken the save, however many retries it takes.
    _waitCall = tweens->repeatCall(
        [this] {
            if (_actions.answered()) finishBuying();
        },
        kPollSeconds, 0, lifeWatch());
}

void PopShop::finishBuying() {
    if (_waitCall != 0) {
        if (engine::Juggler* tweens = popup::juggler()) tweens->removeByID(_waitCall);
        _waitCall = 0;
    }
    if (_actions.updateGame) _actions.updateGame();
    popup::playSound(sfx::PURCHASE);
    close();
}

void PopShop::close() {
    if (!_open || waiting()) return;
    _open = false;
    popup::close(*this, popup::Grow::Both, kOpenSeconds);
    popup::playSound(sfx::POPUP_CLOSE);
}

nlohmann::json PopShop::describe() const {
    if (!isOpen()) return nullptr;
    const ItemMgr& items = ItemMgr::getInstance();
    const auto side = [](const Side& s) -> nlohmann::json {
        if (!s.picture->visible()) return nullptr;
        nlohmann::json values = nlohmann::json::array();
        for (const NumObj* value : s.values) {
            if (value->visible()) values.push_back(value->num());
        }
        return {{"level", s.level->num()}, {"frame", s.picture->currentFrame()}, {"values", values}};
    };
    nlohmann::json icons = nlohmann::json::array();
    for (const engine::MovieClip* icon : _icons) {
        if (icon->visible()) icons.push_back(icon->currentFrame());
    }
    return {{"item", _item},          {"level", items.getItem(_item)}, {"maxLevel", items.getMaxLv(_item)},
            {"price", _price->num()}, {"left", side(_left)},           {"right", side(_right)},
            {"icons", icons},         {"desc", _desc->text()},         {"waiting", waiting()}};
}

}  // namespace petalia
