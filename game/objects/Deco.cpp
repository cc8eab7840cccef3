#include "game/objects/Deco.h"

#include "game/manager/ItemMgr.h"
#include "game/objects/FloorArt.h"
#include "game/objects/FloorClip.h"
#include "game/day/ShopDay.h"

namespace petalia {

// The candle's picture carries its foot as its pivot, so it stands on its point like the trash
// can; the other decorations hang from their top-left corner.
Deco::Deco(ShopDay& day, int item, const std::string& texture) : _item(item) {
    setTouchable(false);
    _picture = addChild(std::make_unique<FloorClip>(day.juggler(), day.art().frames(texture),
                                                    engine::MovieClip::DEFAULT_FPS));
}

void Deco::init() {
    const ItemMgr& items = ItemMgr::getInstance();
    const bool owned = items.getItem(_item) > 0;
    setVisible(owned);
    if (owned) _picture->standOn(items.getCurrentFrm(_item));
}

int Deco::frame() const { return _picture->wantedFrame(); }

}  // namespace petalia
