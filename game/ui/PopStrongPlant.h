#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/ShopActions.h"

namespace engine {
class Button;
class MovieClip;
class TextField;
}  // namespace engine

namespace petalia {

class PlantInfo;
class PlantMyData;

/// Strengthening of an owned plant: one attempt for gold, or with the 5-ruby tonic for a sure
/// success. The server rolls the attempt and charges it; the popup shows the outcome. Created
/// once by the shop-day screen, centred on the stage, hidden until `init`.
class PopStrongPlant : public engine::Sprite {
public:
    enum class Step { Closed, Offered, Waiting, Result };
    static constexpr double RESULT_SECONDS = 1.0;

    explicit PopStrongPlant(ShopActions actions);
    ~PopStrongPlant() override;

    /// Opens the offer for the owned plant at `index` of the owned list.
    void init(int index);
    /// The gold button.
    void pressGold();
    /// The tonic button: asks for the rubies first ("ruby_strongPlant").
    void pressTonic();
    /// Makes the attempt (the confirmed tonic calls it with true).
    void strongPlant(bool tonic = false);
    /// An answer of "strongPlant", as the connection manager hands it over (already applied).
    void showReward(const action::StrongPlant::Result& answer);
    void close();
    /// Hides it at once; an answer still to come is not shown.
    void destroy();

    [[nodiscard]] Step step() const { return _step; }
    [[nodiscard]] int price() const { return _price; }
    [[nodiscard]] const PlantInfo& card() const { return *_card; }
    /// {"index","step","price","text","success","card"}.
    [[nodiscard]] nlohmann::json describe() const;

private:
    void setButtons(bool shown);
    /// Whether the gold pays for an attempt offered now; refuses with "link_charge" when short.
    bool goldPays();
    [[nodiscard]] std::string offerText() const;

    ShopActions _actions;
    Step _step = Step::Closed;
    int _index = 0;
    int _price = 0;
    bool _success = false;
    std::shared_ptr<PlantMyData> _plant;
    PlantInfo* _card = nullptr;
    engine::MovieClip* _result = nullptr;
    engine::TextField* _text = nullptr;
    engine::Button* _goldBtn = nullptr;
    engine::Button* _tonicBtn = nullptr;
    engine::Button* _closeBtn = nullptr;
};

}  // namespace petalia
