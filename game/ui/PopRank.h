#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/manager/RankMgr.h"

namespace engine {
class Button;
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class ImageLoader;
class NumObj;
class NumObjM;

/// What the rankings popup asks of the game root and the online client.
struct PopRankActions {
    std::function<void()> close;                          ///< the back button: hidePopup("rank")
    std::function<void(const RankData&)> visitHome;       ///< a listed player's shop
    std::function<std::int64_t()> dayGoldBack;            ///< the gold of the player's last day
    std::function<std::string()> custno;                  ///< the player's customer number
    std::function<std::string(std::string_view)> pictureUrl;  ///< a player's profile picture
    std::function<std::string()> remainingTime;           ///< until the weekly ranking restarts
    std::function<void(bool)> showBanner;                 ///< the banner and its mask
};

/// One row of the rankings: the player's place, picture, nickname, level and score. Touching
/// it (a tap, not a drag) visits the player's shop.
class PopRankObj : public engine::Sprite {
public:
    PopRankObj();
    ~PopRankObj() override;

    /// Shows `data` at place `rank` and loads its picture from `pictureUrl` (the placeholder
    /// meanwhile and when it fails); without data the row only forgets its record.
    void init(int rank, const RankData* data, const std::string& pictureUrl = {});
    [[nodiscard]] const RankData* data() const { return _data.get(); }
    [[nodiscard]] int rank() const { return _rank; }
    /// "placeholder" (nothing asked for), "loading", "loaded" or "failed".
    [[nodiscard]] std::string pictureState() const;

private:
    std::unique_ptr<RankData> _data;
    int _rank = 0;
    engine::Image* _picture = nullptr;
    NumObjM* _rankNum = nullptr;
    NumObj* _score = nullptr;
    NumObj* _level = nullptr;
    engine::TextField* _nick = nullptr;
    std::unique_ptr<ImageLoader> _loader;
};

/// The rankings popup: this week's and the all-time best players, the player's own place and
/// score, and the time left in the week. Hidden until `init`; only hidden, not closed, while a
/// listed player's shop is visited.
class PopRank : public engine::Sprite {
public:
    static constexpr int ROWS = 100;
    static constexpr float LIST_WIDTH = 350, LIST_HEIGHT = 308;
    static constexpr float ROW_X = 17, ROW_Y = 5, ROW_STEP = 75;
    /// How far down the list's content scrolls: until its bottom is this far below its top.
    static constexpr float SCROLL_HEIGHT = 300;
    /// A touch that moved this far (|dx| + |dy|, points) is a drag and visits nobody.
    static constexpr float TAP_SLOP = 5;

    explicit PopRank(PopRankActions actions);
    ~PopRank() override;

    /// Opens the popup on the week's list.
    void init();
    /// Shows list `type` ("week" or "total") with the own rank and score.
    void setRank(const std::string& type, const std::vector<RankData>& data, int myR, std::int64_t myS);
    /// Closes it: hidden, untouchable, the banner off.
    void destroy();
    /// Hidden during a visit, shown again after it.
    void hideForVisit();
    void showAfterVisit();

    [[nodiscard]] bool isOpen() const { return _open; }
    /// The backed-up item and plant strings of the player, put back when the popup closes.
    [[nodiscard]] const std::string& backItem() const { return _backItem; }
    [[nodiscard]] const std::string& backFlower() const { return _backFlower; }
    /// Puts the player's own item and plant strings back.
    void restoreOwnShop() const;
    [[nodiscard]] const std::string& nowType() const { return _nowType; }
    [[nodiscard]] const PopRankObj& row(std::size_t i) const { return *_rows[i]; }
    /// The popup as the state dump shows it (null while it is closed).
    [[nodiscard]] nlohmann::json describe() const;

private:
    void chooseList(const std::string& type);
    [[nodiscard]] bool isStale(const RankView& view) const;
    void resetScroll();
    void moveRows(float dy);
    void onListTouch(engine::Event& event);
    void onRowTouch(PopRankObj* row, engine::Event& event);
    void onFrame();
    void onBack();

    PopRankActions _actions;
    bool _open = false;
    bool _active = false;
    std::string _nowType;
    std::string _backItem;
    std::string _backFlower;
    int _myRank = 0;
    std::int64_t _myScore = 0;
    int _rowsShown = 0;

    // Scrolling.
    bool _dragging = false;
    float _speed = 0;
    float _lastPos = 0;
    float _moved = 0;
    float _lowBound = 0;
    float _highBound = 0;

    engine::MovieClip* _totalTab = nullptr;
    engine::MovieClip* _weekTab = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::TextField* _remaining = nullptr;
    NumObj* _myScoreNum = nullptr;
    NumObj* _myRankNum = nullptr;
    engine::Sprite* _listArea = nullptr;
    engine::Sprite* _listContent = nullptr;
    std::vector<PopRankObj*> _rows;
};

}  // namespace petalia
