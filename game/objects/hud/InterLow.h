#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
class MovieClip;
}  // namespace engine

namespace petalia {

class BigBar;
class MgrObj;
class NumObj;

/// What the heads-up bar asks of its owner and of the online services. The shop-day screen
/// fills these in when it creates the bar; an action left empty does nothing.
struct InterLowActions {
    // The shop-day screen.
    std::function<void()> saveEndShop;    ///< play: save the shop mode and open the day
    std::function<void()> pauseGame;      ///< pause, during a day
    std::function<void()> backHome;       ///< back, at the end of a visit
    std::function<void()> showPopManage;  ///< information (visit) and the plant icon (shop)
    std::function<void(const std::string& view)> setBuyObj;  ///< a new view was chosen

    // The game root.
    std::function<void(const std::string& key)> showPopup;  ///< "gold", "rank", "free", "setup"
    std::function<void()> sendInviteMsg;                    ///< the invitation text

    // The online services (ConnectMgr and EvtMgr).
    std::function<std::string()> boardOpen;               ///< "true" when the community board is open
    std::function<bool(const std::string& type)> hasEvt;  ///< a server event of that type exists
    std::function<bool()> getInvite;                      ///< the invitation reward is still open
    std::function<void(bool open)> setInvite;
    /// Asks the server for the invitation reward ("invite").
    std::function<void()> claimInvite;
    std::function<void()> linkBoard;                         ///< the community board page
};

/// The bar along the bottom of the shop-day screen (placed at (0, 440) by its owner): level,
/// the experience and word-of-mouth bars, gold, rubies, the day's clock and the controls of the
/// current mode — "shop" (between days), "game" (a business day) or "friend" (a visit).
class InterLow : public engine::Sprite {
public:
    /// Where the icon board rests while shown, and where it starts and ends its slides.
    static constexpr float BOARD_SHOWN_Y = -25;
    static constexpr float BOARD_START_Y = 80;
    static constexpr float BOARD_HIDDEN_Y = 50;
    /// The distance from the first of the board's icons to the last (four 42-point icons side
    /// by side; five share it).
    static constexpr int BOARD_SPAN = 126;

    explicit InterLow(InterLowActions actions);

    /// View "char"; the icon board is shown and slides up, touchable once it rests.
    void init();
    /// Switches to "shop", "game" or "friend": icon frames by language and events, and which
    /// elements and controls show.
    void mode(const std::string& m);
    /// The board slides out of the stage and stops reacting.
    void hideIconBoard();
    /// A new view ("char", "deco", "plant") is remembered and handed to the owner; choosing the
    /// current one does nothing.
    void toggleItem(const std::string& type);

    void setLevel(int n);
    void setRuby(int n);
    void setGold(int n);
    void setMin(int n);
    void setSec(int n);
    /// The day's clock.
    void setTimer(int minutes, int seconds);

    [[nodiscard]] const std::string& view() const { return _view; }
    void setView(const std::string& view) { _view = view; }
    [[nodiscard]] const std::string& currentMode() const { return _mode; }

    [[nodiscard]] BigBar& getExpBar() { return *_expBar; }
    [[nodiscard]] BigBar& getPopBar() { return *_popBar; }
    /// The gold number, which the owner tweens when a sale is booked.
    [[nodiscard]] NumObj& getGoldNum() { return *_goldNum; }

    /// The numbers as shown (for tests and the state dump).
    [[nodiscard]] const NumObj& levelNum() const { return *_levelNum; }
    [[nodiscard]] const NumObj& rubyNum() const { return *_rubyNum; }
    [[nodiscard]] const NumObj& goldNum() const { return *_goldNum; }
    [[nodiscard]] const NumObj& minNum() const { return *_minNum; }
    [[nodiscard]] const NumObj& secNum() const { return *_secNum; }
    [[nodiscard]] const BigBar& expBar() const { return *_expBar; }
    [[nodiscard]] const BigBar& popBar() const { return *_popBar; }
    /// The bar's number displays by what they count: level, ruby, gold, min, sec.
    [[nodiscard]] std::vector<std::pair<const char*, const NumObj*>> numbers() const;
    /// The icon clips by their frames' names: iconRuby, iconGold, iconClock, then the board's
    /// rankIcon, inviteIcon, freeIcon, bbsIcon and plantBtn.
    [[nodiscard]] std::vector<std::pair<const char*, const engine::MovieClip*>> icons() const;
    [[nodiscard]] const engine::Sprite& iconBoard() const { return *_board; }
    [[nodiscard]] const MgrObj& viewSelector() const { return *_mgrObj; }
    /// Whether the pause button shows (for the state dump).
    [[nodiscard]] bool pauseShown() const;

private:
    /// A button centred on `centreX`, resting on the bar's bottom edge.
    engine::Button* addButton(const std::string& name, const std::string& up, const std::string& down, float centreX);
    void growWhilePressed(engine::Button* button);
    engine::MovieClip* addIcon(engine::DisplayObjectContainer& parent, const std::string& name,
                               const std::string& frames, std::function<void()> action);
    void alignBoardIcon(int n);
    void invite();
    static void call(const std::function<void()>& action) {
        if (action) action();
    }

    InterLowActions _actions;
    std::string _mode = "shop";
    std::string _view = "char";

    BigBar* _expBar = nullptr;
    BigBar* _popBar = nullptr;
    engine::Image* _rubyBox = nullptr;
    engine::Image* _clockBox = nullptr;
    engine::MovieClip* _rubyIcon = nullptr;
    engine::MovieClip* _goldIcon = nullptr;
    engine::MovieClip* _clockIcon = nullptr;
    NumObj* _levelNum = nullptr;
    NumObj* _rubyNum = nullptr;
    NumObj* _goldNum = nullptr;
    NumObj* _minNum = nullptr;
    NumObj* _secNum = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Button* _pauseBtn = nullptr;
    engine::Button* _setupBtn = nullptr;
    engine::Button* _infoBtn = nullptr;
    engine::Button* _playBtn = nullptr;
    engine::Sprite* _board = nullptr;
    engine::MovieClip* _rankIcon = nullptr;
    engine::MovieClip* _inviteIcon = nullptr;
    engine::MovieClip* _freeIcon = nullptr;
    engine::MovieClip* _bbsIcon = nullptr;
    engine::MovieClip* _plantIcon = nullptr;
    MgrObj* _mgrObj = nullptr;
};

}  // namespace petalia
