#pragma once

#include <memory>

#include "engine/display/Image.h"
#include "game/objects/Destination.h"

namespace petalia {

/// A way point: an invisible marker on one cell of the walk grid that walkers head for by
/// index. Arriving there does nothing.
class JPoint : public engine::Image, public Destination {
public:
    JPoint(std::shared_ptr<engine::Texture> texture, int dx, int dy);

    void setChk(int /*mark*/) override {}
    bool act(Lumi& /*lumi*/) override { return false; }
};

}  // namespace petalia
