#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/ShopActions.h"

namespace engine {
class MovieClip;
class ScrollPane;
class TextField;
}  // namespace engine

namespace petalia {

class PlantInfo;
class PlantMyData;

/// The placement list of one plant place: a strip of the owned plants that may stand there,
/// dragged sideways by a finger; a tap on a card puts that plant at the place, swaps it with
/// the one there, or takes it off again. It comes in from the side of the screen away from the
/// place. Created once by the shop-day screen at the stage's origin, hidden until `init`.
class PopPlantList : public engine::Sprite {
public:
    static constexpr int CARDS = 40;
    static constexpr float CARD_STEP = 138;
    static constexpr float VIEW_LENGTH = 790;
    /// A finger that moved this far (|dx| + |dy|) since it touched dragged rather than tapped.
    static constexpr float TAP_SLOP = 5;

    /// The kinds that may stand at `place` ("A", "B,C,D,E,F", "G" or "H"; "" outside 1..32).
    [[nodiscard]] static std::string kindsForPlace(int place);
    /// Whether the strip comes up from the bottom of the screen for `place` (else down from the top).
    [[nodiscard]] static bool fromBottom(int place);

    explicit PopPlantList(ShopActions actions);
    ~PopPlantList() override;

    /// Opens the list for `place`, or switches an open list to it.
    void init(int place);
    /// Hides the list at once.
    void destroy();
    /// Slides the list away (a touch on the floor, the empty list's button).
    void close();
    /// A tap on card k: places, swaps or takes off its plant.
    void tapCard(int k);

    [[nodiscard]] bool isOpen() const { return visible() && _open; }
    [[nodiscard]] int place() const { return _place; }
    [[nodiscard]] engine::ScrollPane& strip() { return *_strip; }
    /// {"place","plants":[card...],"offset","minOffset","empty"} as shown.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void fillCards();
    // No longer open: the shop is told, once.
    void closed();

    ShopActions _actions;
    int _place = 0;
    bool _open = false;
    std::vector<std::shared_ptr<PlantMyData>> _listed;
    engine::ScrollPane* _strip = nullptr;
    std::array<PlantInfo*, CARDS> _cards{};
    engine::TextField* _emptyText = nullptr;
    engine::MovieClip* _plantBtn = nullptr;
};

}  // namespace petalia
