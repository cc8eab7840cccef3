#include "game/ui/PopLoading.h"

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "game/Assets.h"

namespace petalia {

PopLoading::PopLoading() {
    auto veil = std::make_unique<engine::Quad>(800.0f, 480.0f, engine::colors::BLACK);
    veil->setPosition(-400.0f, -240.0f);
    veil->setAlpha(VEIL_ALPHA);
    veil->setName("loading");  // listed among what a finger can touch while it covers the stage
    addChild(std::move(veil));
    _spinner = addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getAtlas(), "loading0000")));
    _spinner->setTouchable(false);
    setVisible(false);
}

PopLoading::~PopLoading() = default;

void PopLoading::init() {
    setVisible(true);
    if (_spinListener.active()) return;
    _spinListener = listen(engine::Event::ENTER_FRAME,
                                     [this](engine::Event&) { _spinner->setRotation(_spinner->rotation() + SPIN_STEP); });
}

void PopLoading::destroy() {
    setVisible(false);
    _spinListener.reset();
}

}  // namespace petalia
