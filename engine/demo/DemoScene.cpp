/*
 * Fills a frame loop's stage with groups of display objects, one group per engine feature. The
 * constructor makes the atlas first, because several groups take their pictures from it, then
 * calls the add methods, which place objects at fixed stage positions. Tweens and the clip run on
 * the loop's juggler, while the skeleton runs on the scene's own clock, which is registered with
 * the loop. Objects are handed over to the stage, so the scene keeps only a plain pointer to the
 * label it updates. The destructor undoes the registrations and empties the stage.
 */
#include "engine/demo/DemoScene.h"

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/demo/DemoAtlas.h"
#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/Armature.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace demo {

namespace {

constexpr engine::Color kInk = 0x4A3B47;
constexpr engine::Color kPanel = 0xFFF4F7;

// Reads in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string rather than an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Options of a tween that runs forever, every other pass backwards when `reverse`.
engine::TweenOptions forever(engine::EaseFunction ease, bool reverse, std::optional<engine::Color> tint = std::nullopt) {
    engine::TweenOptions options;
    options.ease = ease;
    // A count of 0 stands for endless repetition, not for no passes.
    options.repeatCount = 0;
    options.reverse = reverse;
    options.tint = tint;
    return options;
}

}  // namespace

DemoScene::DemoScene(engine::FrameLoop& loop, engine::GraphicsDevice& device, std::string fontName,
                     const std::filesystem::path& dragonDir)
    : _loop(loop), _fontName(std::move(fontName)), _atlas(makeDemoAtlas(device)) {
    engine::Stage& stage = loop.stage();
    stage.setColor(0xFDE7EE);
    stage.addChild(std::make_unique<engine::Quad>(800.0f, 34.0f, 0xF8BBD0));
    auto* title = stage.addChild(std::make_unique<engine::TextField>(
        800.0f, 34.0f, "Petalia engine demo · 엔진 데모", _fontName, 20.0f, kInk, true));
    title->setTouchable(false);
    // Several of the methods below dereference _atlas, so without a page they are all skipped and
    // only the background and the title strip remain.
    if (!_atlas) {
        engine::debugLog("demo: the atlas page could not be made");
        return;
    }
    addShapes();
    addClipAndButton();
    addTexts();
    addClipRectAndMask();
    addEases();
    addDragon(device, dragonDir);
    loop.addAnimatable(&_clock);
}

// The loop outlives the scene but holds the address of _clock, and the button's listener holds
// `this`. Members are destroyed after this body, so the loop has to let go of them here. The
// juggler is purged before the objects its tweens move are taken off the stage. Both calls clear
// everything on the loop, including what others may have added.
DemoScene::~DemoScene() {
    _loop.removeAnimatable(&_clock);
    _loop.juggler().purge();
    _loop.stage().removeChildren();
}

// The box is 6 points taller than the font size, 17 for the default 11. Touches are switched off
// so that a caption does not catch them for objects it overlaps. The returned pointer is borrowed,
// as the field was handed to the stage.
engine::TextField* DemoScene::caption(float x, float y, float width, const std::string& text, float size) {
    auto* field = _loop.stage().addChild(
        std::make_unique<engine::TextField>(width, size + 6.0f, text, _fontName, size, kInk));
    field->setHAlign(engine::HAlign::LEFT);
    field->setPosition(x, y);
    field->setTouchable(false);
    return field;
}

void DemoScene::addShapes() {
    engine::Stage& stage = _loop.stage();
    caption(12, 40, 180, "Quad");
    const std::array<std::pair<engine::Color, float>, 4> quads{
        {{0xEF9A9A, 1.0f}, {0xFFCC80, 1.0f}, {0xA5D6A7, 1.0f}, {0x90CAF9, 0.5f}}};
    for (std::size_t i = 0; i < quads.size(); ++i) {
        auto* quad = stage.addChild(std::make_unique<engine::Quad>(36.0f, 36.0f, quads[i].first));
        // The squares are 36 wide but only 30 apart, so neighbours overlap by 6 and the
        // half-transparent last one lets the third show through.
        quad->setPosition(12.0f + static_cast<float>(i) * 30.0f, 58.0f + static_cast<float>(i % 2) * 8.0f);
        quad->setAlpha(quads[i].second);
    }
    auto* turned = stage.addChild(std::make_unique<engine::Quad>(30.0f, 30.0f, 0xCE93D8));
    // With the pivot in the centre, the position below names the centre and the square turns in
    // place.
    turned->alignPivotToCenter();
    turned->setPosition(160.0f, 80.0f);
    // 6.2832 is one full turn in radians. With a linear ease and no reverse pass, the end of each
    // pass looks like the start of the next, so the repeat is not visible.
    _loop.juggler().tween(turned, 4.0, {{"rotation", 6.2832f}}, forever(engine::Ease::linear, false));

    caption(200, 40, 200, "Image (atlas)");
    const std::array<const char*, 4> pictures{"flower", "leaf", "heart", "star"};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto* image = stage.addChild(std::make_unique<engine::Image>(_atlas->getTexture(pictures[i])));
        image->setPosition(200.0f + static_cast<float>(i) * 46.0f, 56.0f);
        image->setScale(0.75f);
    }
    auto* tinted = stage.addChild(std::make_unique<engine::Image>(_atlas->getTexture("flower")));
    tinted->setPosition(200.0f + 4.0f * 46.0f, 56.0f);
    tinted->setScale(0.75f);
    caption(184 + 4 * 46, 40, 60, "tint");
    // The property list is empty because this tween changes only the tint passed in its options.
    _loop.juggler().tween(tinted, 0.9, {}, forever(engine::Ease::defaultEase(), true, 0xFFFFFF));
}

void DemoScene::addClipAndButton() {
    engine::Stage& stage = _loop.stage();
    caption(12, 108, 100, "MovieClip");
    auto* clip = stage.addChild(std::make_unique<engine::MovieClip>(_atlas->getTextures("spin_")));
    clip->setPosition(20.0f, 126.0f);
    // The juggler passes time to the clip, as it does to the tweens.
    _loop.juggler().add(clip);

    caption(110, 108, 140, "Button");
    auto* button = stage.addChild(std::make_unique<engine::Button>(_atlas->getTexture("button_up"), "눌러요 Press",
                                                                   _atlas->getTexture("button_down")));
    // Button has already created its label with default settings by now, so the font, size and
    // colour are changed through textField().
    button->textField().setFontName(_fontName);
    button->textField().setFontSize(15.0f);
    button->textField().setBold(true);
    button->textField().setColor(0xFFFFFF);
    button->setPosition(110.0f, 128.0f);
    _pressLabel = caption(248, 140, 150, "0 번 눌림 · pressed 0", 12.0f);
    // _pressLabel is set just before, since the listener writes through it. The listener captures
    // `this`, so the button must not outlive the scene; the destructor clears the stage for that
    // reason.
    button->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        ++_presses;
        _pressLabel->setText(std::to_string(_presses) + " 번 눌림 · pressed " + std::to_string(_presses));
    });
}

void DemoScene::addTexts() {
    engine::Stage& stage = _loop.stage();
    caption(12, 184, 240, "TextField: word wrap");
    auto* panel = stage.addChild(std::make_unique<engine::Quad>(236.0f, 92.0f, kPanel));
    panel->setPosition(12.0f, 202.0f);
    auto* wrapped = stage.addChild(std::make_unique<engine::TextField>(
        224.0f, 86.0f,
        "꽃집에 오신 것을 환영합니다! 오늘의 꽃을 골라 보세요.\nWelcome to the flower shop: every bouquet is wrapped with care.",
        _fontName, 13.0f, kInk));
    wrapped->setHAlign(engine::HAlign::LEFT);
    wrapped->setVAlign(engine::VAlign::TOP);
    // Centres the 224 × 86 text box on the 236 × 92 panel, with margins of 6 at the sides and 3
    // above and below.
    wrapped->setPosition(18.0f, 205.0f);

    caption(262, 184, 140, "autoScale");
    auto* small = stage.addChild(std::make_unique<engine::Quad>(126.0f, 40.0f, kPanel));
    small->setPosition(262.0f, 202.0f);
    auto* shrunk = stage.addChild(std::make_unique<engine::TextField>(
        126.0f, 40.0f, "자동 크기 조절: this long line shrinks to fit its box", _fontName, 24.0f, 0xC2185B, true));
    // The 24 passed above is only the size asked for; scaling brings the text down to fit the 126
    // × 40 box, which is the same as the panel behind it.
    shrunk->setAutoScale(true);
    shrunk->setPosition(262.0f, 202.0f);
    caption(262, 246, 140, "(asked for 24 px)", 10.0f);
}

void DemoScene::addClipRectAndMask() {
    engine::Stage& stage = _loop.stage();
    caption(12, 306, 170, "clipRect (sliding stripes)");
    // Two points larger than the clipped window on each side, so it shows as a border.
    auto* frame = stage.addChild(std::make_unique<engine::Quad>(168.0f, 88.0f, kInk));
    frame->setPosition(10.0f, 324.0f);
    auto* window = stage.addChild(std::make_unique<engine::Sprite>());
    window->setPosition(12.0f, 326.0f);
    // The clip rectangle belongs to the parent while the tween moves the child, so the opening
    // stays still as the stripes slide past.
    window->setClipRect(engine::Rectangle{0.0f, 0.0f, 164.0f, 84.0f});
    auto* band = window->addChild(std::make_unique<engine::Sprite>());
    // Six columns make the band 384 wide. Moved left by 220 it still reaches x = 164, exactly the
    // window's width. The two rows cover y from -20 to 108, more than the 84 visible, so no gap
    // appears.
    for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 2; ++row) {
            band->addChild(std::make_unique<engine::Image>(_atlas->getTexture("stripes")))
                ->setPosition(static_cast<float>(column * 64), static_cast<float>(row * 64 - 20));
        }
    }
    band->addChild(std::make_unique<engine::Image>(_atlas->getTexture("star")))->setPosition(150.0f, 10.0f);
    _loop.juggler().tween(band, 3.0, {{"x", -220.0f}},
                          forever(engine::Ease::quadInOut, true));

    caption(196, 306, 200, "mask (order bubble)");
    auto* bubble = stage.addChild(std::make_unique<engine::Sprite>());
    bubble->setPosition(200.0f, 324.0f);
    // Added before the masked sprite so that it is drawn behind it; the offset of 3 leaves a
    // coloured rim at the lower right.
    auto* shadow = bubble->addChild(std::make_unique<engine::Image>(_atlas->getTexture("bubble")));
    shadow->setColor(0xC2185B);
    shadow->setPosition(3.0f, 3.0f);
    auto* masked = bubble->addChild(std::make_unique<engine::Sprite>());
    masked->setMask(_atlas->getTexture("bubble"));
    // Content larger than the bubble: only the bubble's shape shows.
    auto* fill = masked->addChild(std::make_unique<engine::Quad>(200.0f, 140.0f, 0xFFF9C4));
    // Covers x from -30 to 170 and y from -20 to 120, past the 128 × 96 mask on all sides.
    fill->setPosition(-30.0f, -20.0f);
    for (int i = 0; i < 3; ++i) {
        auto* flower = masked->addChild(std::make_unique<engine::Image>(_atlas->getTexture("flower")));
        flower->setPosition(-20.0f + static_cast<float>(i) * 52.0f, 10.0f + static_cast<float>(i % 2) * 22.0f);
    }
    auto* drifting = masked->addChild(std::make_unique<engine::Image>(_atlas->getTexture("heart")));
    drifting->setPosition(70.0f, -30.0f);
    _loop.juggler().tween(drifting, 2.0, {{"y", 60.0f}}, forever(engine::Ease::quadInOut, true));
}

void DemoScene::addEases() {
    static constexpr std::array<const char*, 16> kEases{
        "linear",       "easeIn",         "easeOut",         "easeInOut",       "easeInBack",     "easeOutBack",
        "easeInOutBack", "easeInElastic", "easeOutElastic",  "easeInOutElastic", "easeInBounce",  "easeOutBounce",
        "easeInOutBounce", "easeInCirc",  "easeOutCirc",     "easeInOutCirc"};
    engine::Stage& stage = _loop.stage();
    caption(420, 40, 360, "Tweens: one square per ease, 1.5 s each way");
    for (std::size_t i = 0; i < kEases.size(); ++i) {
        // Sixteen rows 15 apart put the last one at y = 285, which ends above the skeleton's
        // caption at 310.
        const float y = 60.0f + static_cast<float>(i) * 15.0f;
        caption(420, y - 2.0f, 110, kEases[i], 10.0f);
        auto* track = stage.addChild(std::make_unique<engine::Quad>(230.0f, 2.0f, 0xF8BBD0));
        // The 2-point track runs from y + 5 to y + 7, through the middle of the 12-point square.
        track->setPosition(530.0f, y + 5.0f);
        auto* square = stage.addChild(std::make_unique<engine::Quad>(12.0f, 12.0f, i % 2 == 0 ? 0xEC407A : 0x7E57C2));
        square->setPosition(530.0f, y);
        const engine::EaseFunction ease = engine::Ease::byName(kEases[i]);
        // An unknown name costs only its own animation: the square stays at the start of its track
        // and the loop goes on.
        if (ease == nullptr) {
            engine::debugLog(std::string("demo: no ease called ") + kEases[i]);
            continue;
        }
        // 218 is the track's 230 less the square's 12, so the square's right edge stops at the
        // track's end. Eases that overshoot carry it further for a moment.
        _loop.juggler().tween(square, 1.5, {{"x", 530.0f + 218.0f}}, forever(ease, true));
    }
}

// The picture is loaded first because the atlas data is parsed against it, and both data files
// must be in the factory before the armature is built by name. A failure at any step returns early
// and leaves just the caption, while the rest of the scene works on.
void DemoScene::addDragon(engine::GraphicsDevice& device, const std::filesystem::path& dragonDir) {
    caption(420, 310, 200, "Skeleton: Dragon, walk");
    const auto page = device.loadImage((dragonDir / "Dragon_1_tex.png").string());
    if (!page) {
        engine::debugLog("demo: no dragon picture in " + dragonDir.string());
        return;
    }
    if (const auto result = _factory.parseSkeletonData(readFile(dragonDir / "Dragon_1_ske.json")); !result) {
        engine::debugLog("demo: dragon skeleton: " + result.error);
        return;
    }
    if (const auto result = _factory.parseTextureAtlasData(readFile(dragonDir / "Dragon_1_tex.json"), page); !result) {
        engine::debugLog("demo: dragon atlas: " + result.error);
        return;
    }
    auto armature = _factory.buildArmature("Dragon");
    if (!armature) {
        return;
    }
    armature->setPosition(660.0f, 400.0f);
    armature->setScale(0.2f);
    armature->animation().play("walk", 0);
    // The stage takes over the armature, and the plain pointer that addChild returns goes to the
    // clock. The constructor adds _clock to the loop afterwards, which is how time reaches the
    // skeleton.
    _clock.add(_loop.stage().addChild(std::move(armature)));
}

}  // namespace demo
