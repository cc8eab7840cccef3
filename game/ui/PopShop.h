#pragma once

#include <array>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/ShopActions.h"

namespace engine {
class Button;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class NumObj;

/// The upgrade shop: the next level of one item for gold. It shows the item at its level and
/// at the next one side by side, with the values of what the level does, the price and a line
/// of description. Created once by the shop-day screen, centred on the stage, hidden until
/// `init`.
class PopShop : public engine::Sprite {
public:
    /// The effect icons and the catalogue columns that fill the two numbers of a column.
    enum class Column { None, Etc, Time, Gold, Speed };
    struct Effect {
        int firstIcon;
        Column first;
        int secondIcon;  ///< -1: none
        Column second;
    };
    /// The effect display of `item` (0 to 31).
    [[nodiscard]] static Effect effectOf(int item);

    explicit PopShop(ShopActions actions);
    ~PopShop() override;

    /// Fills the popup for `item` and opens it.
    void init(int item);
    /// The OK button: buys the next level, or refuses.
    void buy();
    /// The Cancel button.
    void close();

    [[nodiscard]] bool isOpen() const { return visible() && _open; }
    [[nodiscard]] bool waiting() const { return _waitCall != 0; }
    [[nodiscard]] int item() const { return _item; }
    /// {"item","level","maxLevel","price","next","left","right","desc","waiting"} as shown.
    [[nodiscard]] nlohmann::json describe() const;

private:
    struct Side {
        engine::MovieClip* picture = nullptr;
        engine::Sprite* badge = nullptr;
        NumObj* level = nullptr;
        std::array<NumObj*, 2> values{};
    };
    void fillSide(Side& side, int level, int step);
    void finishBuying();

    ShopActions _actions;
    int _item = 0;
    bool _open = false;
    std::uint64_t _waitCall = 0;
    Side _left;
    Side _right;
    std::array<engine::MovieClip*, 2> _icons{};
    NumObj* _price = nullptr;
    engine::TextField* _desc = nullptr;
    engine::Button* _okBtn = nullptr;
    engine::Button* _cancelBtn = nullptr;
};

}  // namespace petalia
