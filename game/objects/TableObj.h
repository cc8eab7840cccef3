#pragma once

#include <string>

#include "game/objects/FloorObject.h"

namespace petalia {

/// A tool object: a watering can, tonic, sprayer, pesticide, seed packets, sundries, baskets or
/// wrappers that never run out.
class TableObj : public FloorObject {
public:
    TableObj(ShopDay& day, int item, const std::string& texture, int dx, int dy);

    void init() override;
    /// She takes one; a basket or a wrapper sets her packing at once.
    bool act(Lumi& lumi) override;
    [[nodiscard]] int item() const { return _item; }

private:
    int _item;
    FloorClip* _picture;
};

}  // namespace petalia
