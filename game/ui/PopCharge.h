#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/event/EventDispatcher.h"

namespace engine {
class Button;
class Image;
class MovieClip;
}  // namespace engine

namespace petalia {

class NumObj;

/// What the charge popup asks of the rest of the game; empty members do nothing (queries 0).
struct PopChargeActions {
    std::function<int()> getRuby;
    /// The gold exchange of row `box` (1 to 6) on the server.
    std::function<void(int box)> exchange;
    /// Fetches the rubies from the server ("rubyinfo").
    std::function<void()> refreshRuby;
    /// A message of the message popup.
    std::function<void(const std::string& key)> showMessage;
    std::function<void(int id)> playSound;
    /// Opens offerwall `k` (1 TNK, 2 AdSync, 3 Adpopcorn, 4 NAS).
    std::function<void(int k)> openOfferwall;
};

/// The charge popup: the gold tab exchanges rubies for gold at six fixed rates, the free tab
/// opens the four offerwalls. Centred on the stage; created once, hidden until `init`.
class PopCharge : public engine::Sprite {
public:
    struct Rate {
        int rubies;
        int gold;
    };
    static constexpr std::array<Rate, 6> RATES{{{10, 10000}, {30, 31500}, {50, 55000}, {100, 115000}, {300, 360000},
                                                {500, 650000}}};
    static constexpr float ROW_STEP = 37;

    explicit PopCharge(PopChargeActions actions);
    ~PopCharge() override;

    /// Opens the popup on the tab `type` ("gold" or "free"); again while open sets up that tab.
    void init(const std::string& type);

    [[nodiscard]] const std::string& tab() const { return _type; }
    [[nodiscard]] int selectedRow() const { return _boxSelect; }
    [[nodiscard]] bool isOpen() const { return _open; }
    [[nodiscard]] engine::MovieClip* box(int row) const { return _boxes[static_cast<std::size_t>(row)]; }
    [[nodiscard]] engine::Image* banner(int k) const { return _banners[static_cast<std::size_t>(k - 1)]; }
    [[nodiscard]] engine::MovieClip* goldTab() const { return _goldTab; }
    [[nodiscard]] engine::MovieClip* freeTab() const { return _freeTab; }
    [[nodiscard]] engine::Button* okButton() const { return _ok; }
    [[nodiscard]] engine::Button* cancelButton() const { return _cancel; }

private:
    void setTab(const std::string& type);
    void select(int row);
    void confirm();
    void close();
    void attachHandlers();
    void detachHandlers();

    PopChargeActions _actions;
    std::string _type = "gold";
    int _boxSelect = 2;
    bool _open = false;
    std::array<engine::Sprite*, 6> _rows{};
    std::array<engine::MovieClip*, 6> _boxes{};
    std::array<engine::Image*, 4> _banners{};
    engine::MovieClip* _goldTab = nullptr;
    engine::MovieClip* _freeTab = nullptr;
    engine::Button* _ok = nullptr;
    engine::Button* _cancel = nullptr;
    std::vector<engine::ScopedListener> _listeners;
};

}  // namespace petalia
