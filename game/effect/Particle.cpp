#include "game/effect/Particle.h"

#include <memory>

#include "engine/display/Image.h"
#include "game/objects/FloorArt.h"

namespace petalia {

void Particle::createParticle(const FloorArt& art) {
    if (_created) return;
    _created = true;
    auto image = std::make_unique<engine::Image>(art.picture("particle0000"));
    // Centred whatever pivot the picture carries, so that it turns about its middle.
    const engine::Rectangle bounds = image->getBounds(image.get());
    image->setPivot(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    image->setTouchable(false);
    addChild(std::move(image));
}

}  // namespace petalia
