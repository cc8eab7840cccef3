#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObjectContainer.h"
#include "game/ui/ShopActions.h"

namespace engine {
class Button;
class Image;
class MovieClip;
}  // namespace engine

namespace petalia {

class NumObj;
class PlantInfo;
class PlantMyData;

/// Plant management: the plants of three storerooms (cut flowers; pots; foliage and wreaths),
/// ten to a page, with their empty slots and the offer of one more slot; a plant picked here
/// is strengthened or thrown away, an empty slot starts an adoption. While another shop is
/// visited it shows that player's plants, read-only. Full screen, created once by the shop-day
/// screen at the stage's origin, hidden until `init`.
class PopManage : public engine::Sprite {
public:
    static constexpr int TABS = 3;
    static constexpr int PER_PAGE = 10;
    /// The kinds each tab lists, and its name in the add-slot message.
    static const std::array<std::string, TABS> TAB_KINDS;
    static const std::array<std::string, TABS> KOREAN_NAMES;
    static const std::array<std::string, TABS> ENGLISH_NAMES;
    /// Rubies of one more slot, and during the server's slot event.
    static constexpr int SLOT_RUBIES = 20;
    static constexpr int EVENT_SLOT_RUBIES = 10;

    explicit PopManage(ShopActions actions);
    ~PopManage() override;

    /// Opens on tab 1, page 1.
    void init();
    /// Rebuilds the current tab at the current page (after a slot, an adoption, strengthening).
    void update();
    /// Closes it.
    void destroy();

    void showTab(int tab);
    void showPage(int page);
    void turnPage(int step);
    /// A tap on card k of the page (0 to 9).
    void tapCard(int k);
    void strengthen();
    void throwAway();

    /// An answer of "addSlot", as the connection manager hands it over (already applied).
    void onSlotAnswer(const action::AddSlot::Result& answer);

    [[nodiscard]] bool isOpen() const { return visible(); }
    [[nodiscard]] int tab() const { return _tab; }
    [[nodiscard]] int page() const { return _page; }
    [[nodiscard]] int pageCount() const { return _pageCount; }
    [[nodiscard]] const std::shared_ptr<PlantMyData>& selectedPlant() const { return _selected; }
    [[nodiscard]] const PlantInfo& card(int k) const { return *_cards[static_cast<std::size_t>(k)]; }
    /// {"tab","page","pages","slots","plants","cards":[card...],"selected","buttons"} as shown.
    [[nodiscard]] nlohmann::json describe() const;

private:
    [[nodiscard]] bool visiting() const { return _actions.visiting && _actions.visiting(); }
    [[nodiscard]] int slotPrice() const;
    void setButtons(bool shown);
    void startWobble();
    void stopWobble();

    ShopActions _actions;
    int _tab = 1;
    int _page = 1;
    int _pageCount = 1;
    int _slots = 0;
    std::vector<std::shared_ptr<PlantMyData>> _plants;
    std::shared_ptr<PlantMyData> _selected;

    std::array<engine::MovieClip*, TABS> _tabs{};
    std::array<PlantInfo*, PER_PAGE> _cards{};
    NumObj* _pageNum = nullptr;
    NumObj* _pageTotal = nullptr;
    engine::Button* _backBtn = nullptr;
    engine::Button* _strongBtn = nullptr;
    engine::Button* _dumpBtn = nullptr;
    engine::Button* _leftArrow = nullptr;
    engine::Button* _rightArrow = nullptr;
    engine::ScopedListener _wobbleListener;
    float _wobble = 0;
};

}  // namespace petalia
