// The auto-player between days: it names a new shop, then spends its gold on upgrades and
// fills empty plant places (adopting plants when none is owned), as a player growing a shop
// would, all through the touch routing.

#include <string>

#include "catalogue/PlantShop.h"
#include "engine/app/FrameLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/TextInput.h"
#include "game/Game.h"
#include "game/app/AutoPlayer.h"
#include "game/app/Runtime.h"
#include "game/day/ShopDay.h"
#include "game/manager/ItemMgr.h"
#include "game/manager/PlantMgr.h"
#include "game/net/ConnectMgr.h"
#include "game/objects/hud/InterLow.h"
#include "game/screens/InGame.h"
#include "game/ui/PlantInfo.h"
#include "game/ui/PopManage.h"
#include "game/ui/PopPlantList.h"
#include "game/ui/PopRandPlant.h"
#include "game/ui/PopSetup.h"
#include "game/ui/PopShop.h"

namespace petalia {
namespace {

constexpr int kMostShopSteps = 40;
constexpr int kStepFrames = 15;
// A point of the floor away from every marker and the strip: a touch there closes the list.
constexpr float kFloorX = 480, kFloorY = 240;

int volumeOf(const ShopDay& day, int tab) {
    return tab == 1 ? day.getVolume1() : tab == 2 ? day.getVolume2() : day.getVolume3();
}

/// The tab whose plants may stand at `place`.
int tabOfPlace(int place) { return place <= 9 ? 1 : place <= 27 ? 2 : 3; }

/// An owned plant that fits `place` and stands nowhere.
bool unplacedFits(int place) {
    for (const auto& plant : PlantMgr::getInstance().getPlantByCate(PopPlantList::kindsForPlace(place))) {
        if (plant->pos == 0) return true;
    }
    return false;
}

}  // namespace

bool AutoPlayer::nameTheShop(Game& game) {
    PopSetup* setup = game.setup();
    if (setup == nullptr || !setup->isOpen()) return false;
    if (_frame < _waitUntil) return true;
    _waitUntil = _frame + kStepFrames;
    if (ConnectMgr::hasInstance() && !ConnectMgr::getInstance().getNick().empty()) {
        tapControl("setupBackBtn");
        return true;
    }
    engine::TextInput& field = runtime().platform.textInput();
    if (!field.isShown()) return true;
    if (!field.hasFocus()) {
        tapControl("textInput");
    } else if (field.text().empty()) {
        // Typed as a keyboard types: through the frame loop's input to the focused field.
        _loop.pushInput(engine::input::TextInput{"Lumi" + std::to_string(++_typedNames)});
    } else {
        tapControl("saveBtn");
    }
    return true;
}

bool AutoPlayer::showView(InGame& screen, const std::string& view) {
    if (screen.interLow() == nullptr || screen.interLow()->view() == view) return true;
    const std::string label = view == "char" ? "cText" : view == "deco" ? "dText" : "pText";
    if (!tapControl(label)) tapControl("pArrow");
    return false;
}

bool AutoPlayer::buyUpgrade(InGame& screen) {
    const ItemMgr& items = ItemMgr::getInstance();
    // While a place waits for a plant, gold is saved up for its adoption first.
    const int gold = screen.day().getGold() - adoptionSaving(screen.day());
    int best = -1;
    int bestPrice = 0;
    for (int item = 0; item < ItemMgr::MAX_ITEM; ++item) {
        const int level = items.getItem(item);
        if (level >= items.getMaxLv(item)) continue;
        const int price = items.getItemEff(item).price[static_cast<std::size_t>(level)];
        if (price <= gold && (best < 0 || price < bestPrice)) {
            best = item;
            bestPrice = price;
        }
    }
    if (best < 0) return false;
    if (showView(screen, best >= ItemMgr::LUMI ? "char" : "deco")) tapControl("buyObj" + std::to_string(best));
    return true;
}

bool AutoPlayer::fillPlace(InGame& screen) {
    for (int place = 1; place <= catalogue::kPlaceCount; ++place) {
        if (PlantMgr::getInstance().getDataByPos(place) != nullptr || !unplacedFits(place)) continue;
        if (showView(screen, "plant")) tapControl("plantBuyObj" + std::to_string(place));
        return true;
    }
    return false;
}

/// The tab an adoption would fill an empty place from (a free slot, no owned plant for the
/// place), or 0. The foliage places and the wreath stands share a tab: a draw for one may bring
/// a plant for the other, which then waits for its place or keeps the slot.
int AutoPlayer::wantedAdoption(const ShopDay& day) {
    for (int place = 1; place <= catalogue::kPlaceCount; ++place) {
        if (PlantMgr::getInstance().getDataByPos(place) != nullptr || unplacedFits(place)) continue;
        const int tab = tabOfPlace(place);
        const auto owned = PlantMgr::getInstance().getPlantByCate(PopManage::TAB_KINDS[static_cast<std::size_t>(tab - 1)]);
        if (static_cast<int>(owned.size()) < volumeOf(day, tab)) return tab;
    }
    return 0;
}

int AutoPlayer::adoptionSaving(const ShopDay& day) {
    const int tab = wantedAdoption(day);
    const auto price = tab > 0 ? catalogue::adoptionPrice(tab) : std::nullopt;
    return price ? static_cast<int>(price->gold) : 0;
}

bool AutoPlayer::adoptPlant(InGame& screen) {
    const int tab = wantedAdoption(screen.day());
    const auto price = tab > 0 ? catalogue::adoptionPrice(tab) : std::nullopt;
    if (!price || screen.day().getGold() < price->gold) return false;
    _adoptTab = tab;
    return tapControl("plantBtn");
}

bool AutoPlayer::growShop(InGame& screen) {
    if (_shopSteps >= kMostShopSteps) return false;
    if (_frame < _waitUntil) return true;
    if (!shopStep(screen)) return false;
    _waitUntil = _frame + kStepFrames;
    return true;
}

bool AutoPlayer::shopStep(InGame& screen) {
    if (PopShop* shop = screen.popShop(); shop != nullptr && shop->isOpen()) {
        if (!shop->waiting()) {
            const int price = shop->describe()["price"].get<int>();
            tapControl(screen.day().getGold() >= price ? "shopOkBtn" : "shopCancelBtn");
            ++_shopSteps;
        }
        return true;
    }
    if (PopRandPlant* adoption = screen.popRandPlant(); adoption != nullptr && adoption->step() != PopRandPlant::Step::Closed) {
        if (adoption->step() == PopRandPlant::Step::Offered) {
            tapControl(_adoptTab > 0 ? "randNormalBtn" : "randCloseBtn");
            _adoptTab = 0;
            ++_shopSteps;
        } else if (adoption->step() == PopRandPlant::Step::Result) {
            tapControl("randCloseBtn");
        }
        return true;
    }
    if (PopManage* manage = screen.popManage(); manage != nullptr && manage->isOpen()) {
        if (_adoptTab == 0) {
            tapControl("manageBackBtn");
        } else if (manage->tab() != _adoptTab) {
            tapControl("manageTab" + std::to_string(_adoptTab));
        } else {
            for (int k = 0; k < PopManage::PER_PAGE; ++k) {
                if (manage->card(k).shows() == PlantInfo::Shows::Empty) {
                    tapControl("plantCard" + std::to_string(k));
                    return true;
                }
            }
            if (manage->page() < manage->pageCount()) {
                tapControl("pageRightBtn");
            } else {
                _adoptTab = 0;  // no empty slot after all
            }
        }
        return true;
    }
    if (PopPlantList* list = screen.popPlantList(); list != nullptr && list->isOpen()) {
        const nlohmann::json shown = list->describe();
        const auto& plants = shown["plants"];
        for (std::size_t k = 0; k < plants.size(); ++k) {
            if (!plants[k]["inUse"].get<bool>()) {
                tapControl("listCard" + std::to_string(k));
                ++_shopSteps;
                return true;
            }
        }
        _taps.tap(engine::Point{kFloorX, kFloorY});
        return true;
    }
    return fillPlace(screen) || adoptPlant(screen) || buyUpgrade(screen);
}

}  // namespace petalia
