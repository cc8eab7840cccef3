#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/PopMsgCatalogue.h"

namespace engine {
class Button;
class Juggler;
class TextField;
class TextureAtlas;
}  // namespace engine

namespace petalia {

class ShopDay;

/// The game's one modal message box: a text chosen by a message key (PopMsgCatalogue.h lists
/// them with their data), an OK button and for some keys a cancel button, and what each
/// button does. Game creates it once, centred on the stage, and routes messages to it; what a
/// button asks of the game (another popup, the title screen) goes up to it as an event.
class PopMsg : public engine::Sprite {
public:
    static constexpr float TEXT_WIDTH = 340;
    static constexpr float TEXT_HEIGHT = 150;
    static constexpr float TEXT_SIZE = 18;

    /// Takes its pictures from the popup atlas and animates on the runtime's juggler, when a
    /// runtime is installed (without one: no pictures and no animation, as in unit tests).
    explicit PopMsg(ShopDay* day = nullptr);
    /// The same with the pictures and the juggler given; either may be null.
    PopMsg(ShopDay* day, const engine::TextureAtlas* popupAtlas, engine::Juggler* juggler);
    ~PopMsg() override;

    /// Shows the message of `type` at once, replacing any message that is showing. A key the
    /// catalogue does not have is logged and not shown.
    void init(const std::string& type, const std::any& data = {});
    /// Queues the message behind the one showing; shows it at once when none is.
    void reinit(const std::string& type, const std::any& data = {});

    /// What the OK and cancel buttons do (a touch on them calls these).
    void pressOk();
    void pressCancel();

    [[nodiscard]] bool isShowing() const { return visible(); }
    [[nodiscard]] const std::string& type() const { return _type; }
    [[nodiscard]] std::size_t queued() const { return _nextPopData.size(); }
    /// {"key","title","text","buttons"} of the message showing (no title is drawn, so "title"
    /// is ""; "buttons" names the visible buttons), or null when none is.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void build(const engine::TextureAtlas* popupAtlas);
    void close(bool clickCue);
    void showNickField() const;
    [[nodiscard]] int playerRubies() const;

    ShopDay* _day;
    engine::Juggler* _juggler;

    std::string _type;
    std::any _data;
    std::deque<std::pair<std::string, std::any>> _nextPopData;
    std::uint64_t _shownSerial = 0;

    engine::TextField* _title = nullptr;
    engine::TextField* _text = nullptr;
    engine::Button* _okBtn = nullptr;
    engine::Button* _cancelBtn = nullptr;
};

}  // namespace petalia
