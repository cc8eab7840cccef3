#include "game/path/JPoint.h"

namespace petalia {

JPoint::JPoint(std::shared_ptr<engine::Texture> texture, int dx, int dy)
    : engine::Image(std::move(texture)), Destination(dx, dy) {
    setVisible(false);
    setTouchable(false);
}

}  // namespace petalia
