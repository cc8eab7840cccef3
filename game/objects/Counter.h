#pragma once

#include "game/objects/FloorObject.h"

namespace petalia {

/// The counter: the first customer in line is offered what the shopkeeper holds.
class Counter : public FloorObject {
public:
    Counter(ShopDay& day, int item, const std::string& texture, int dx, int dy);

    void init() override;
    bool act(Lumi& lumi) override;

private:
    int _item;
    FloorClip* _picture;
};

}  // namespace petalia
