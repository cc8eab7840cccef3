#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/ShopActions.h"

namespace engine {
class Button;
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class PlantInfo;

/// Random adoption of a plant into a free slot of a management tab, the normal way for gold or
/// the premium way (better grades) for rubies. The server draws the plant and charges the price;
/// the popup shows what it drew. Created once by the shop-day screen, centred on the stage,
/// hidden until `init`.
class PopRandPlant : public engine::Sprite {
public:
    enum class Step { Closed, Offered, Drawing, Result };
    static constexpr double DRAW_SECONDS = 2.0;
    static constexpr double RESULT_SECONDS = 1.0;

    explicit PopRandPlant(ShopActions actions);
    ~PopRandPlant() override;

    /// Opens the offer for a tab (1 to 3).
    void init(int tab);
    /// The normal (false) or premium (true) button.
    void choose(bool premium);
    /// An answer of "randPlant", as the connection manager hands it over (already applied).
    void showReward(const action::RandPlant::Result& answer);
    void close();
    /// Hides it at once, wherever the adoption stood; a draw under way sends nothing.
    void destroy();

    [[nodiscard]] Step step() const { return _step; }
    [[nodiscard]] int tab() const { return _tab; }
    [[nodiscard]] const PlantInfo& resultCard() const { return *_card; }
    /// {"tab","step","gold","ruby" (the prices),"text","result" (the card or null)}.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void showOffer();
    void send();

    ShopActions _actions;
    Step _step = Step::Closed;
    int _tab = 1;
    bool _premium = false;
    int _goldPrice = 0;
    int _rubyPrice = 0;
    engine::Button* _closeBtn = nullptr;
    engine::Image* _normalImg = nullptr;
    engine::Image* _premiumImg = nullptr;
    engine::Button* _normalBtn = nullptr;
    engine::Button* _premiumBtn = nullptr;
    engine::TextField* _normalPrice = nullptr;
    engine::TextField* _premiumPrice = nullptr;
    engine::MovieClip* _loading = nullptr;
    PlantInfo* _card = nullptr;
    engine::TextField* _desc = nullptr;
};

}  // namespace petalia
