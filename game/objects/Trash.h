#pragma once

#include "game/objects/FloorObject.h"

namespace petalia {

/// The trash can: the shopkeeper drops everything she holds.
class Trash : public FloorObject {
public:
    Trash(ShopDay& day, int item, const std::string& texture, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;

private:
    int _item;
    FloorClip* _picture;
};

}  // namespace petalia
