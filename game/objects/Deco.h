#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace petalia {

class FloorClip;
class ShopDay;

/// Furniture that is only decoration; its picture follows its item's level.
class Deco : public engine::Sprite {
public:
    Deco(ShopDay& day, int item, const std::string& texture);

    /// Hidden at level 0, else shown at the item's picture.
    void init();
    [[nodiscard]] int item() const { return _item; }
    /// The frame of its texture it shows (the item's frame index).
    [[nodiscard]] int frame() const;

private:
    int _item;
    FloorClip* _picture;
};

}  // namespace petalia
