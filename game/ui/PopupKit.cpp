#include "game/ui/PopupKit.h"

#include "protocol/Wire.h"

#include <utility>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/texture/TextureAtlas.h"
#include "game/Assets.h"
#include "game/app/Runtime.h"
#include "game/manager/SoundMgr.h"

namespace petalia::popup {
namespace {

constexpr float kStageWidth = 800;
constexpr float kStageHeight = 480;
constexpr float kVeilAlpha = 0.3F;

std::shared_ptr<engine::Texture> texture(std::string_view name) {
    const engine::TextureAtlas* source = atlas();
    return source != nullptr ? Assets::picture(*source, name) : nullptr;
}

void setGrowScale(engine::DisplayObject& popup, Grow grow, float scale) {
    popup.setScaleY(scale);
    if (grow == Grow::Both) popup.setScaleX(scale);
}

}  // namespace

const engine::TextureAtlas* atlas() { return hasRuntime() ? &Assets::getPopup() : nullptr; }
engine::Juggler* juggler() { return hasRuntime() ? &runtime().juggler() : nullptr; }

engine::Image* picture(engine::Sprite& parent, std::string_view name, float x, float y) {
    auto* image = parent.addChild(std::make_unique<engine::Image>(texture(name)));
    image->setPosition(x, y);
    image->setTouchable(false);
    return image;
}

engine::MovieClip* frames(engine::Sprite& parent, std::string_view prefix, float x, float y) {
    const engine::TextureAtlas* source = atlas();
    auto list = source != nullptr ? Assets::frames(*source, prefix) : std::vector<std::shared_ptr<engine::Texture>>{};
    if (list.empty()) list.push_back(nullptr);
    auto* clip = parent.addChild(std::make_unique<engine::MovieClip>(std::move(list)));
    clip->stop();
    clip->setPosition(x, y);
    clip->setTouchable(false);
    return clip;
}

engine::Button* button(engine::Sprite& parent, std::string_view name, std::string_view up, std::string_view down,
                       float x, float y) {
    auto made = std::make_unique<engine::Button>(texture(up), "", down.empty() ? nullptr : texture(down));
    made->setName(std::string(name));
    made->setPosition(x, y);
    return parent.addChild(std::move(made));
}

engine::Button* button(engine::Sprite& parent, std::string_view name, std::string_view up, std::string_view down,
                       float x, float y, std::function<void()> onTriggered) {
    engine::Button* made = button(parent, name, up, down, x, y);
    made->addEventListener(engine::Event::TRIGGERED, [onTriggered = std::move(onTriggered)](engine::Event& event) {
        event.stopPropagation();
        onTriggered();
    });
    return made;
}

engine::Quad* veil(engine::Sprite& parent) {
    // Wide enough for any stretch of the stage over a window, and for a popup shrunk to half size.
    auto dim = std::make_unique<engine::Quad>(kStageWidth * 3, kStageHeight * 3, engine::colors::BLACK);
    dim->setPosition(-kStageWidth * 1.5F, -kStageHeight * 1.5F);
    dim->setAlpha(kVeilAlpha);
    return parent.addChild(std::move(dim));
}

engine::TextField* text(engine::Sprite& parent, float x, float y, float width, float height, float size,
                        engine::Color color, bool bold) {
    auto field = std::make_unique<engine::TextField>(width, height, "", "Nanum", size, color, bold);
    field->setAutoScale(true);
    field->setPosition(x, y);
    field->setTouchable(false);
    return parent.addChild(std::move(field));
}

void open(engine::DisplayObject& popup, Grow grow, double seconds) {
    popup.setVisible(true);
    engine::Juggler* tweens = juggler();
    if (tweens == nullptr) {
        setGrowScale(popup, grow, 1.0F);
        return;
    }
    tweens->removeTweens(&popup);
    setGrowScale(popup, grow, 0.5F);
    engine::TweenOptions options = engine::TweenOptions().withEase(&engine::Ease::backOut);
    if (grow == Grow::Both) {
        tweens->tween(&popup, seconds, {{"scaleX", 1.0F}, {"scaleY", 1.0F}}, options);
    } else {
        tweens->tween(&popup, seconds, {{"scaleY", 1.0F}}, options);
    }
}

void close(engine::DisplayObject& popup, Grow grow, double seconds, std::function<void()> done) {
    engine::Juggler* tweens = juggler();
    const auto finish = [&popup, grow, done = std::move(done)] {
        popup.setVisible(false);
        setGrowScale(popup, grow, 1.0F);
        if (done) done();
    };
    if (tweens == nullptr) {
        finish();
        return;
    }
    tweens->removeTweens(&popup);
    engine::TweenOptions options = engine::TweenOptions().withOnComplete(finish);
    if (grow == Grow::Both) {
        tweens->tween(&popup, seconds, {{"scaleX", 0.5F}, {"scaleY", 0.5F}}, options);
    } else {
        tweens->tween(&popup, seconds, {{"scaleY", 0.5F}}, options);
    }
}

void playSound(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playSound(id);
}

void playCSound(int id) {
    if (SoundMgr::hasInstance()) SoundMgr::getInstance().playCSound(id);
}

}  // namespace petalia::popup

namespace petalia::popup {

std::string refusalMessage(std::string_view errcode) {
    if (errcode == protocol::errcode::kShortGold) return "link_charge";
    if (errcode == protocol::errcode::kShortRuby) return "link_rubycharge";
    if (errcode == protocol::errcode::kBadPlant) return "noStrong";
    return "conn_err";
}

}  // namespace petalia::popup
