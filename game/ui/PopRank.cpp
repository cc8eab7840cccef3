#include "game/ui/PopRank.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/event/TouchEvent.h"
#include "game/Assets.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/manager/SoundMgr.h"
#include "game/objects/hud/NumObj.h"
#include "game/util/ImageLoader.h"

namespace petalia {

namespace {

// The popup's layout, in stage points: the list on the right, the heroine and the own place
// on the left, all above the banner's strip at the bottom.
constexpr float kTitleX = 230, kTitleY = 34;
constexpr float kLumiX = 90, kLumiY = 62;
constexpr float kMyRankX = 5, kMyRankY = 342;
constexpr float kMyRankNumX = 60, kMyRankNumY = 22;
constexpr float kMyScoreX = 200, kMyScoreY = 22;
constexpr float kFrameX = 400, kFrameY = 70;
constexpr float kListX = kFrameX + 20, kListY = kFrameY + 16;
constexpr float kTotalTabX = 420, kWeekTabX = 545, kTabY = 30;
constexpr float kBackX = 8, kBackY = 8;
constexpr float kRemainingX = 668, kRemainingY = 40, kRemainingWidth = 130, kRemainingHeight = 24;
constexpr float kRemainingSize = 12;
constexpr int kSelected = 0, kUnselected = 1;
constexpr int kScoreDigits = 5;
constexpr float kFriction = 0.9f;

// A row: place, picture, nickname, level and score over the slot.
constexpr float kRowRankX = 30, kRowRankY = 20;
constexpr float kPictureX = 62, kPictureY = 8;
constexpr float kNickX = 126, kNickY = 8, kNickWidth = 120, kNickHeight = 24, kNickSize = 16;
constexpr float kLevelX = 126, kLevelY = 38;
constexpr float kScoreX = 190, kScoreY = 38;
constexpr std::uint32_t kTextColour = 0x5a3b2e;

engine::Image* addPicture(engine::DisplayObjectContainer& parent, const char* name, float x, float y) {
    engine::Image* picture = parent.addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getPopup(), name)));
    picture->setPosition(x, y);
    picture->setTouchable(false);
    return picture;
}

engine::MovieClip* addTab(engine::DisplayObjectContainer& parent, const char* prefix, const char* name, float x) {
    auto tab = std::make_unique<engine::MovieClip>(Assets::frames(Assets::getPopup(), prefix));
    tab->stop();
    tab->setName(name);
    tab->setPosition(x, kTabY);
    return parent.addChild(std::move(tab));
}

}  // namespace

// --- a row --------------------------------------------------------------------------------------

PopRankObj::PopRankObj() {
    // The slot is what a finger touches on a row.
    addPicture(*this, "slotRank0000", 0, 0)->setTouchable(true);
    _picture = addPicture(*this, "imagePic0000", kPictureX, kPictureY);
    _picture->setName("rowPicture");
    _rankNum = addChild(std::make_unique<NumObjM>());
    _rankNum->setName("rowRank");
    _rankNum->setPosition(kRowRankX, kRowRankY);
    _rankNum->setTouchable(false);
    _score = addChild(std::make_unique<NumObj>(kScoreDigits, true, "numScore", 1));
    _score->setName("rowScore");
    _score->setPosition(kScoreX, kScoreY);
    _score->setTouchable(false);
    _level = addChild(std::make_unique<NumObj>(2, true, "numTxt", 1));
    _level->setName("rowLevel");
    _level->setPosition(kLevelX, kLevelY);
    _level->setTouchable(false);
    auto nick = std::make_unique<engine::TextField>(kNickWidth, kNickHeight, "", "Nanum", kNickSize,
                                                    engine::Color(kTextColour), true);
    nick->setHAlign(engine::HAlign::LEFT);
    nick->setAutoScale(true);
    nick->setPosition(kNickX, kNickY);
    nick->setTouchable(false);
    _nick = addChild(std::move(nick));
}

PopRankObj::~PopRankObj() = default;

void PopRankObj::init(int rank, const RankData* data, const std::string& pictureUrl) {
    _loader.reset();
    if (data == nullptr) {
        _data.reset();
        return;
    }
    _data = std::make_unique<RankData>(*data);
    _rank = rank;
    _rankNum->setNum(rank);
    _nick->setText(data->nick());
    _score->setNum(static_cast<int>(std::min<std::int64_t>(data->score(), 99999)));
    _level->setNum(data->level());
    // The placeholder while the picture loads, and for good when it does not come.
    _picture->setScale(1);
    _picture->setTexture(Assets::picture(Assets::getPopup(), "imagePic0000"));
    _picture->readjustSize();
    if (!pictureUrl.empty()) _loader = std::make_unique<ImageLoader>(pictureUrl, *_picture);
}

std::string PopRankObj::pictureState() const {
    if (_loader == nullptr) return "placeholder";
    switch (_loader->state()) {
        case ImageLoader::State::LOADING: return "loading";
        case ImageLoader::State::LOADED: return "loaded";
        case ImageLoader::State::FAILED: return "failed";
    }
    return "placeholder";
}

// --- the popup ----------------------------------------------------------------------------------

PopRank::PopRank(PopRankActions actions) : _actions(std::move(actions)) {
    setVisible(false);
    // The panel takes the touches that would otherwise reach the shop under the popup.
    addPicture(*this, "panImg0000", 0, 0)->setTouchable(true);
    addPicture(*this, "rankingTxt0000", kTitleX, kTitleY);
    addPicture(*this, "lumi0000", kLumiX, kLumiY);
    addPicture(*this, "rankImg0000", kFrameX, kFrameY);
    engine::Image* mine = addPicture(*this, "myRankImg0000", kMyRankX, kMyRankY);
    // The own place and score alike: five digits of the plain digit pictures.
    _myRankNum = addChild(std::make_unique<NumObj>(kScoreDigits, true, "numTxt", 1));
    _myRankNum->setName("myRank");
    _myRankNum->setPosition(mine->x() + kMyRankNumX, mine->y() + kMyRankNumY);
    _myRankNum->setTouchable(false);
    _myScoreNum = addChild(std::make_unique<NumObj>(kScoreDigits, true, "numTxt", 1));
    _myScoreNum->setName("myScore");
    _myScoreNum->setPosition(mine->x() + kMyScoreX, mine->y() + kMyScoreY);
    _myScoreNum->setTouchable(false);

    _listArea = addChild(std::make_unique<engine::Sprite>());
    _listArea->setName("rankList");
    _listArea->setPosition(kListX, kListY);
    _listArea->setClipRect(engine::Rectangle{0, 0, LIST_WIDTH, LIST_HEIGHT});
    // A backing as large as the list, so that a drag between rows still scrolls.
    auto backing = std::make_unique<engine::Quad>(LIST_WIDTH, LIST_HEIGHT, engine::Color(0xffffff));
    backing->setAlpha(0);
    _listArea->addChild(std::move(backing));
    _listContent = _listArea->addChild(std::make_unique<engine::Sprite>());
    for (int i = 0; i < ROWS; ++i) {
        PopRankObj* row = _listContent->addChild(std::make_unique<PopRankObj>());
        row->setName("rankRow" + std::to_string(i));
        row->setVisible(false);
        row->setTouchable(false);
        row->addEventListener(engine::TouchEvent::TOUCH, [this, row](engine::Event& event) { onRowTouch(row, event); });
        _rows.push_back(row);
    }
    _listArea->addEventListener(engine::TouchEvent::TOUCH, [this](engine::Event& event) { onListTouch(event); });

    _totalTab = addTab(*this, "totalBtn", "totalTab", kTotalTabX);
    _weekTab = addTab(*this, "weekBtn", "weekTab", kWeekTabX);
    for (const auto& [tabButton, type] : {std::pair{_totalTab, "total"}, std::pair{_weekTab, "week"}}) {
        // A lambda may not capture a structured binding before clang 16: copy it first.
        auto* tab = tabButton;
        const std::string listType = type;
        tab->addEventListener(engine::TouchEvent::TOUCH, [this, tab, listType](engine::Event& event) {
            const auto& touch = static_cast<engine::TouchEvent&>(event);
            if (_active && touch.getTouch(tab, engine::TouchPhase::BEGAN) != nullptr) chooseList(listType);
        });
    }
    auto back = std::make_unique<engine::Button>(Assets::picture(Assets::getPopup(), "backBtn0000"), "",
                                                 Assets::picture(Assets::getPopup(), "backBtn0001"));
    back->setName("rankBackBtn");
    back->setPosition(kBackX, kBackY);
    _backBtn = addChild(std::move(back));
    _backBtn->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        if (_active) onBack();
    });
    auto remaining = std::make_unique<engine::TextField>(kRemainingWidth, kRemainingHeight, "남은 시간", "Nanum",
                                                         kRemainingSize, engine::Color(kTextColour), true);
    remaining->setPosition(kRemainingX, kRemainingY);
    remaining->setTouchable(false);
    _remaining = addChild(std::move(remaining));
    addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event&) { onFrame(); });
}

PopRank::~PopRank() {
    if (RankMgr::hasInstance()) RankMgr::getInstance().setRankPop({});
}

void PopRank::init() {
    setVisible(true);
    _open = true;
    _active = true;
    if (RankMgr::hasInstance()) {
        RankMgr::getInstance().setRankPop([this](const std::string& type, const RankView& view) {
            if (visible()) setRank(type, *view.list, view.myRank, view.myScore);
        });
    }
    _totalTab->setCurrentFrame(kUnselected);
    _remaining->setText(_actions.remainingTime ? _actions.remainingTime() : std::string());
    _remaining->setVisible(true);
    chooseList("week");
    resetScroll();
    _backItem = ItemMgr::getInstance().getSaveData();
    _backFlower = PlantMgr::getInstance().getSaveData();
    if (_actions.showBanner) _actions.showBanner(true);
}

bool PopRank::isStale(const RankView& view) const {
    const std::int64_t lastDay = _actions.dayGoldBack ? _actions.dayGoldBack() : 0;
    if (lastDay <= 0) return false;
    const std::string own = _actions.custno ? _actions.custno() : std::string();
    const auto mine = std::find_if(view.list->begin(), view.list->end(),
                                   [&own](const RankData& entry) { return entry.custno() == own; });
    if (mine != view.list->end()) return mine->score() < lastDay;
    return view.list->empty() || view.list->back().score() < lastDay;
}

void PopRank::chooseList(const std::string& type) {
    if (!RankMgr::hasInstance()) return;
    RankMgr& ranks = RankMgr::getInstance();
    const auto cached = ranks.getRank(type);
    if (cached && !isStale(*cached)) {
        setRank(type, *cached->list, cached->myRank, cached->myScore);
        return;
    }
    ranks.getMoreRank(type, 0, RankMgr::PAGE);
}

void PopRank::setRank(const std::string& type, const std::vector<RankData>& data, int myR, std::int64_t myS) {
    if (type != _nowType) {
        if (_nowType == "week") _weekTab->setCurrentFrame(kUnselected);
        if (_nowType == "total") _totalTab->setCurrentFrame(kUnselected);
        resetScroll();
    }
    _nowType = type;
    (type == "week" ? _weekTab : _totalTab)->setCurrentFrame(kSelected);
    if (type == "week") {
        _remaining->setText(_actions.remainingTime ? _actions.remainingTime() : std::string());
        _remaining->setVisible(true);
    } else {
        _remaining->setVisible(false);
    }
    _rowsShown = static_cast<int>(std::min<std::size_t>(data.size(), ROWS));
    for (int i = 0; i < ROWS; ++i) {
        PopRankObj* row = _rows[static_cast<std::size_t>(i)];
        if (i < _rowsShown) {
            const RankData& entry = data[static_cast<std::size_t>(i)];
            row->init(i + 1, &entry, _actions.pictureUrl ? _actions.pictureUrl(entry.custno()) : std::string());
            row->setPosition(ROW_X, ROW_Y + ROW_STEP * static_cast<float>(i));
            row->setVisible(true);
            row->setTouchable(true);
        } else {
            row->init(0, nullptr);
            row->setPosition(0, 0);
            row->setVisible(false);
            row->setTouchable(false);
        }
    }
    // The content's bounds hold the hidden rows too, parked at the top.
    _lowBound = std::min(0.0f, SCROLL_HEIGHT - _listContent->height());
    _highBound = 0;
    _myRank = myR;
    _myScore = myS;
    _myRankNum->setNum(std::clamp(myR, 0, 99999));
    _myScoreNum->setNum(static_cast<int>(std::clamp<std::int64_t>(myS, 0, 99999)));
}

void PopRank::destroy() {
    setVisible(false);
    _open = false;
    _active = false;
    _dragging = false;
    if (RankMgr::hasInstance()) RankMgr::getInstance().setRankPop({});
    if (_actions.showBanner) _actions.showBanner(false);
}

void PopRank::hideForVisit() {
    setVisible(false);
    _active = false;
    _dragging = false;
}

void PopRank::showAfterVisit() {
    if (!_open) return;
    setVisible(true);
    _active = true;
}

void PopRank::restoreOwnShop() const {
    if (!_open) return;
    ItemMgr::getInstance().setData(_backItem);
    PlantMgr::getInstance().setData(_backFlower);
}

void PopRank::onBack() {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(SoundMgr::C_CLICK);
    restoreOwnShop();
    if (_actions.close) _actions.close();
}

void PopRank::resetScroll() {
    _listContent->setY(0);
    _speed = 0;
    _lastPos = 0;
    _dragging = false;
}

void PopRank::moveRows(float dy) { _listContent->setY(std::clamp(_listContent->y() + dy, _lowBound, _highBound)); }

void PopRank::onListTouch(engine::Event& event) {
    if (!_active) return;
    const auto& touchEvent = static_cast<engine::TouchEvent&>(event);
    const engine::Touch* touch = touchEvent.getTouch(_listArea);
    if (touch == nullptr) return;
    switch (touch->phase) {
        case engine::TouchPhase::BEGAN:
            _dragging = true;
            _moved = 0;
            break;
        case engine::TouchPhase::MOVED:
            if (!_dragging) break;
            _moved += std::abs(touch->globalX - touch->previousGlobalX) + std::abs(touch->globalY - touch->previousGlobalY);
            moveRows(touch->globalY - touch->previousGlobalY);
            break;
        case engine::TouchPhase::ENDED: _dragging = false; break;
        case engine::TouchPhase::HOVER: break;
    }
}

void PopRank::onRowTouch(PopRankObj* row, engine::Event& event) {
    if (!_active) return;
    const auto& touchEvent = static_cast<engine::TouchEvent&>(event);
    const engine::Touch* touch = touchEvent.getTouch(row, engine::TouchPhase::ENDED);
    // The list's own handler has seen every move of this touch before it ends.
    if (touch == nullptr || _moved >= TAP_SLOP || row->data() == nullptr) return;
    if (_actions.visitHome) _actions.visitHome(*row->data());
}

void PopRank::onFrame() {
    if (!_active) return;
    const float position = _listContent->y();
    if (_dragging) {
        _speed = position - _lastPos;
        _lastPos = position;
    } else if (_speed != 0) {
        moveRows(_speed);
    }
    if (_speed != 0) {
        _speed *= kFriction;
        if (std::abs(_speed) < 1) _speed = 0;
    }
}

nlohmann::json PopRank::describe() const {
    if (!_open) return nullptr;
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < _rowsShown; ++i) {
        const PopRankObj& shown = *_rows[static_cast<std::size_t>(i)];
        const RankData& entry = *shown.data();
        const engine::Point at = shown.localToGlobal({0, 0});
        rows.push_back({{"rank", shown.rank()},
                        {"custno", entry.custno()},
                        {"nick", entry.nick()},
                        {"level", entry.level()},
                        {"score", entry.score()},
                        {"picture", shown.pictureState()},
                        {"y", at.y}});
    }
    return {{"shown", visible()},
            {"type", _nowType.empty() ? nlohmann::json(nullptr) : nlohmann::json(_nowType)},
            {"myRank", _myRank},
            {"myScore", _myScore},
            {"remaining", _remaining->visible() ? nlohmann::json(_remaining->text()) : nlohmann::json(nullptr)},
            {"rows", std::move(rows)}};
}

}  // namespace petalia
