#pragma once

#include <array>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/objects/Order.h"

namespace petalia {

class FloorArt;

/// The goods an order asks for, in up to three layers (back, goods, front), each centred
/// horizontally with its bottom edge on this picture's origin.
class PlantObj : public engine::Sprite {
public:
    explicit PlantObj(const FloorArt& art);

    /// Hidden.
    void init();
    /// Draws the goods of `order`: a bouquet in its wrapping, a potted plant, a wreath, a seed
    /// packet or sundries; nothing for an order of nothing.
    void setObj(const Order& order);

    /// The picture names now shown, back to front, as "prefix:frame".
    [[nodiscard]] std::vector<std::string> layerNames() const;

private:
    void showLayer(std::size_t layer, const std::string& prefix, int frame);

    const FloorArt& _art;
    std::array<engine::Image*, 3> _layers{};
    std::array<std::string, 3> _names;
};

}  // namespace petalia
