#include "game/ui/PopManage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/display/Button.h"
#include "engine/display/MovieClip.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/hud/NumObj.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopMsgCatalogue.h"
#include "game/ui/PopupKit.h"
#include "game/util/Touches.h"

namespace petalia {

const std::array<std::string, PopManage::TABS> PopManage::TAB_KINDS = {"A", "B,C,D,E,F", "G,H"};
const std::array<std::string, PopManage::TABS> PopManage::KOREAN_NAMES = {"꽃", "화분", "관엽/화환"};
const std::array<std::string, PopManage::TABS> PopManage::ENGLISH_NAMES = {"Flower", "Pollen",
                                                                           "Houseplants/Wreath"};

namespace {

// Stage points: the popup covers the stage from its origin.
constexpr float kBoardX = 400, kBoardY = 262;
constexpr float kTitleX = 400, kTitleY = 44;
constexpr float kTabY = 98, kTabX0 = 150, kTabStep = 172;
constexpr float kPageY = 88, kPageX = 670, kSlashGap = 4, kDigit = 14;
constexpr float kAreaX = 52, kAreaY = 122, kAreaWidth = 695, kAreaHeight = 318;
constexpr float kCardStepX = 136, kCardStepY = 155, kCardInset = 8;
constexpr float kBackX = 24, kBackY = 18;
constexpr float kStrongX = 320, kDumpX = 480, kButtonY = 452;
constexpr float kArrowLeftX = 28, kArrowRightX = 772, kArrowY = 281;

constexpr int kPageDigits = 1;

}  // namespace

PopManage::PopManage(ShopActions actions) : _actions(std::move(actions)) {
    setName("PopManage");
    setVisible(false);
    popup::picture(*this, "panImg0000", 0, 0)->setTouchable(true);  // takes the touches behind it
    popup::picture(*this, "manageImg0000", kBoardX, kBoardY);
    popup::picture(*this, "manageTxt0000", kTitleX, kTitleY);
    for (int t = 0; t < TABS; ++t) {
        engine::MovieClip* tabClip = popup::frames(*this, "flower" + std::to_string(t + 1) + "Btn",
                                                   kTabX0 + kTabStep * static_cast<float>(t), kTabY);
        tabClip->setName("manageTab" + std::to_string(t + 1));
        tabClip->setTouchable(true);
        tabClip->addEventListener(engine::TouchEvent::TOUCH, [this, tabClip, t](engine::Event& event) {
            if (static_cast<engine::TouchEvent&>(event).getTouch(tabClip, engine::TouchPhase::BEGAN) ==
                nullptr)
                return;
            if (t + 1 == _tab) return;
            _page = 1;
            showTab(t + 1);
        });
        _tabs[static_cast<std::size_t>(t)] = tabClip;
    }
    _pageNum = addChild(std::make_unique<NumObj>(kPageDigits, false, "numTxtR", 1));
    _pageNum->setPosition(kPageX, kPageY);
    popup::picture(*this, "slash0000", kPageX + kDigit + kSlashGap, kPageY);
    _pageTotal = addChild(std::make_unique<NumObj>(kPageDigits, false, "numTxtR", 1));
    _pageTotal->setPosition(kPageX + 2 * (kDigit + kSlashGap), kPageY);

    auto area = std::make_unique<engine::Sprite>();
    area->setPosition(kAreaX, kAreaY);
    area->setClipRect(engine::Rectangle{0, 0, kAreaWidth, kAreaHeight});
    engine::Sprite* cards = addChild(std::move(area));
    for (int k = 0; k < PER_PAGE; ++k) {
        PlantInfo* card = cards->addChild(std::make_unique<PlantInfo>());
        card->setName("plantCard" + std::to_string(k));
        card->setPosition(kCardInset + kCardStepX * static_cast<float>(k % 5),
                          kCardInset + kCardStepY * static_cast<float>(k / 5));
        onTouchEnded(card, [this, k] { tapCard(k); });
        _cards[static_cast<std::size_t>(k)] = card;
    }

    _backBtn = popup::button(*this, "manageBackBtn", "backBtn0000", "backBtn0001", kBackX, kBackY, [this] {
        popup::playCSound(SoundMgr::C_CLICK);
        destroy();
    });
    _strongBtn =
        popup::button(*this, "strongBtn", "strongBtn0000", "", kStrongX, kButtonY, [this] { strengthen(); });
    _dumpBtn = popup::button(*this, "dumpBtn", "dumpBtn0000", "", kDumpX, kButtonY, [this] { throwAway(); });
    _leftArrow = popup::button(*this, "pageLeftBtn", "pagingArrow0000", "pagingArrow0001", kArrowLeftX,
                               kArrowY, [this] { turnPage(-1); });
    _leftArrow->setScaleX(-1);
    _rightArrow = popup::button(*this, "pageRightBtn", "pagingArrow0000", "pagingArrow0001", kArrowRightX,
                                kArrowY, [this] { turnPage(1); });
}

PopManage::~PopManage() = default;

void PopManage::init() {
    const std::string language = Main::isKorean() ? "0000" : "0001";
    if (const auto* atlas = popup::atlas()) {
        _strongBtn->setUpState(Assets::picture(*atlas, "strongBtn" + language));
        _dumpBtn->setUpState(Assets::picture(*atlas, "dumpBtn" + language));
    }
    _page = 1;
    setVisible(true);
    showTab(1);
}

void PopManage::update() {
    if (isOpen()) showTab(_tab);
}

void PopManage::setButtons(bool shown) {
    _strongBtn->setVisible(shown);
    _dumpBtn->setVisible(shown);
}

int PopManage::slotPrice() const {
    return _actions.slotEvent && _actions.slotEvent() ? EVENT_SLOT_RUBIES : SLOT_RUBIES;
}

void PopManage::showTab(int tab) {
    _tab = std::clamp(tab, 1, TABS);
    setButtons(false);
    _leftArrow->setVisible(false);
    _rightArrow->setVisible(false);
    stopWobble();
    const int language = Main::isKorean() ? 0 : 2;
    for (int t = 0; t < TABS; ++t)
        _tabs[static_cast<std::size_t>(t)]->setCurrentFrame(language + (t + 1 == _tab ? 1 : 0));

    _plants = PlantMgr::getInstance().getPlantByCate(TAB_KINDS[static_cast<std::size_t>(_tab - 1)]);
    _slots = _actions.volume ? _actions.volume(_tab) : 0;
    if (visiting()) {
        const int count = static_cast<int>(_plants.size());
        _pageCount = std::max(1, (count + PER_PAGE - 1) / PER_PAGE);
    } else {
        _pageCount = _slots / PER_PAGE + 1;
    }
    _pageTotal->setNum(_pageCount);
    if (_pageCount > 1) {
        _leftArrow->setVisible(true);
        _rightArrow->setVisible(true);
        startWobble();
    }
    showPage(std::clamp(_page, 1, _pageCount));
}

void PopManage::showPage(int page) {
    _page = page;
    _pageNum->setNum(_page);
    const int start = (_page - 1) * PER_PAGE;
    const int plants = static_cast<int>(_plants.size());
    for (int k = 0; k < PER_PAGE; ++k) {
        PlantInfo& card = *_cards[static_cast<std::size_t>(k)];
        const int i = start + k;
        if (i < plants) {
            card.init(_plants[static_cast<std::size_t>(i)]);
        } else if (visiting()) {
            card.destroy();
        } else if (i < _slots) {
            card.empty();
        } else if (i == _slots) {
            card.add();
        } else {
            card.destroy();
        }
    }
}

void PopManage::turnPage(int step) {
    if (_pageCount <= 1) return;
    int page = _page + step;
    if (page < 1) page = _pageCount;
    if (page > _pageCount) page = 1;
    showPage(page);
}

void PopManage::tapCard(int k) {
    if (!isOpen() || visiting() || k < 0 || k >= PER_PAGE) return;
    PlantInfo& card = *_cards[static_cast<std::size_t>(k)];
    switch (card.shows()) {
        case PlantInfo::Shows::Plant:
            setButtons(true);
            for (PlantInfo* other : _cards) other->unSelect();
            card.select();
            _selected = card.plant();
            break;
        case PlantInfo::Shows::Empty:
            if (_actions.showRandPlant) _actions.showRandPlant(_tab);
            break;
        case PlantInfo::Shows::Add: {
            const auto& names = Main::isKorean() ? KOREAN_NAMES : ENGLISH_NAMES;
            if (_actions.showPopup) {
                _actions.showPopup("addSlot", SlotOffer{_tab, names[static_cast<std::size_t>(_tab - 1)], slotPrice(),
                                                        engine::whileAlive(lifeWatch(), [this](const action::AddSlot::Result& answer) {
                                                            onSlotAnswer(answer);
                                                        })});
            }
            break;
        }
        case PlantInfo::Shows::Nothing:
            break;
    }
}

void PopManage::strengthen() {
    if (!_selected || !_strongBtn->visible()) return;
    if (_selected->remind <= 0) {
        if (_actions.showPopup) _actions.showPopup("noStrong", {});
        return;
    }
    const auto& owned = PlantMgr::getInstance().getAllItem();
    const auto found = std::find(owned.begin(), owned.end(), _selected);
    if (found == owned.end()) return;
    if (_actions.showStrongPlant) _actions.showStrongPlant(static_cast<int>(found - owned.begin()));
}

void PopManage::throwAway() {
    if (!_selected || !_dumpBtn->visible()) return;
    PlantMgr::getInstance().removeMyPlant(_selected);
    _selected.reset();
    showTab(_tab);
    if (_actions.updateGame) _actions.updateGame();
    if (_actions.saveFlowers) _actions.saveFlowers();
}

void PopManage::onSlotAnswer(const action::AddSlot::Result& answer) {
    if (!answer.done()) {
        if (_actions.showPopup) _actions.showPopup(popup::refusalMessage(answer.errcode), {});
        return;
    }
    update();
    popup::playCSound(SoundMgr::C_RANK);
}

void PopManage::destroy() {
    setVisible(false);
    stopWobble();
    for (PlantInfo* card : _cards) card->destroy();
    _selected.reset();
}

void PopManage::startWobble() {
    if (_wobbleListener.active()) return;
    _wobble = 0;
    _wobbleListener = listen(engine::Event::ENTER_FRAME, [this](engine::Event&) {
        _wobble += 1;
        const float shift = std::sin(_wobble);
        _leftArrow->setX(kArrowLeftX + shift);
        _rightArrow->setX(kArrowRightX - shift);
    });
}

void PopManage::stopWobble() {
    if (!_wobbleListener.active()) return;
    _wobbleListener.reset();
    _leftArrow->setX(kArrowLeftX);
    _rightArrow->setX(kArrowRightX);
}

nlohmann::json PopManage::describe() const {
    if (!isOpen()) return nullptr;
    nlohmann::json cards = nlohmann::json::array();
    for (const PlantInfo* card : _cards) cards.push_back(card->describe());
    nlohmann::json buttons = nlohmann::json::array();
    if (_strongBtn->visible()) buttons.push_back("strongBtn");
    if (_dumpBtn->visible()) buttons.push_back("dumpBtn");
    return {{"tab", _tab},
            {"page", _page},
            {"pages", _pageCount},
            {"slots", _slots},
            {"plants", _plants.size()},
            {"cards", cards},
            {"selected", _selected ? nlohmann::json(_selected->code()) : nlohmann::json(nullptr)},
            {"buttons", buttons},
            {"visiting", visiting()}};
}

}  // namespace petalia
