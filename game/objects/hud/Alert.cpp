#include "game/objects/hud/Alert.h"

#include <memory>

#include "engine/anim/Ease.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/Assets.h"
#include "game/Main.h"
#include "game/app/Runtime.h"

namespace petalia {

Alert::Alert() {
    setTouchable(false);
    setVisible(false);
    addChild(std::make_unique<engine::Image>(Assets::picture(Assets::getAtlas(), "alertPop0000")));
    auto text = std::make_unique<engine::TextField>(330.0F, 20.0F, "", "Nanum", 12.0F, engine::Color(0x5a3b2e), true);
    text->setAutoScale(true);
    text->setWordWrap(false);
    text->setPivotX(165);
    text->setPivotY(10);
    // On the middle of its band, which hangs below the alert's point.
    text->setY(24);
    _text = addChild(std::move(text));
}

void Alert::init(const std::string& type, const std::string& nick) {
    if (type != "welcome") return;
    _text->setText(Main::isKorean() ? nick + " 님의 플라워 가든에 오신 걸 환영합니다." : nick + " welcome to flower garden");
    setVisible(true);
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(this);
    setY(-30);
    juggler.tween(this, 0.3, {{"y", -5}}, engine::TweenOptions().withEase(&engine::Ease::backOut));
}

void Alert::destroy() {
    runtime().juggler().removeTweens(this);
    setVisible(false);
}

const std::string& Alert::message() const { return _text->text(); }

WarningObj::WarningObj() {
    setTouchable(false);
    setVisible(false);
    auto clip = std::make_unique<engine::MovieClip>(Assets::frames(Assets::getAtlas(), "warning"));
    clip->stop();
    _clip = addChild(std::move(clip));
}

void WarningObj::show() {
    engine::Juggler& juggler = runtime().juggler();
    juggler.removeTweens(_clip);
    setVisible(true);
    _clip->setCurrentFrame(0);
    juggler.tween(_clip, 0.7, {{"currentFrame", 15}}, engine::TweenOptions().withEase(&engine::Ease::linear));
    juggler.delayedCall([this] {
        _clip->setCurrentFrame(0);
        runtime().juggler().tween(_clip, 0.9, {{"currentFrame", static_cast<float>(_clip->totalFrames() - 1)}},
                                  engine::TweenOptions().withEase(&engine::Ease::linear));
    }, 0.7, lifeWatch());
    juggler.delayedCall([this] { setVisible(false); }, 1.6, lifeWatch());
}

}  // namespace petalia
