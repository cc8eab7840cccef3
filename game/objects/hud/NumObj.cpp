/*
 * Draws numbers by choosing a frame in a row of stopped digit clips, and progress by shifting a
 * bar picture sideways. The constructors create the clips or pictures once and finish by showing
 * zero; afterwards the setters change only frames, visibility, positions and scale. NumObj has a
 * fixed row of places, while NumObjM lays out its digits anew for each value.
 */
#include "game/objects/hud/NumObj.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "game/Assets.h"

namespace petalia {

namespace {

std::unique_ptr<engine::MovieClip> digitClip(const engine::TextureAtlas& atlas, const std::string& shape) {
    auto clip = std::make_unique<engine::MovieClip>(Assets::frames(atlas, shape));
    clip->stop();
    clip->setTouchable(false);
    return clip;
}

}  // namespace

NumObj::NumObj(int cipher, bool vi, const std::string& shape, int type) : _leadingZeros(vi) {
    setTouchable(false);
    const engine::TextureAtlas& atlas = type == 0 ? Assets::getAtlas() : Assets::getPopup();
    // At least one place is created, because front() on an empty vector below would be undefined.
    const int places = std::max(cipher, 1);
    for (int k = 0; k < places; ++k) _places.push_back(addChild(digitClip(atlas, shape)));
    _digitWidth = _places.front()->width();
    // Index 0 is the units place and must stand rightmost. With 5 places 12 wide, index 0 goes to
    // x = 48 and index 4 to 0; the first clip's width is used for all.
    for (int k = 0; k < places; ++k) _places[static_cast<std::size_t>(k)]->setX(static_cast<float>(places - 1 - k) * _digitWidth);
    setNum(0);
}

void NumObj::setNum(int value) {
    _num = value;
    // Negative values never reach a number on screen; show them as 0 rather than as garbage.
    long long rest = std::max(value, 0);
    // The full value is kept for the visibility test while rest is used up. 305 in five places
    // shows three, since 305 >= 100 but not >= 1000; the units place always shows, so 0 stays
    // visible. The power is a long long because ten places would take it beyond an int.
    const long long whole = rest;
    long long power = 1;
    for (std::size_t k = 0; k < _places.size(); ++k) {
        _places[k]->setCurrentFrame(static_cast<int>(rest % 10));
        rest /= 10;
        _places[k]->setVisible(k == 0 || _leadingZeros || whole >= power);
        power *= 10;
    }
}

std::optional<float> NumObj::property(std::string_view name) const {
    if (name == "num") return static_cast<float>(_num);
    return Sprite::property(name);
}

bool NumObj::setProperty(std::string_view name, float value) {
    if (name != "num") return Sprite::setProperty(name, value);
    // A tween passes fractions, which are cut toward zero: 12.9 shows as 12.
    setNum(static_cast<int>(value));
    return true;
}

int NumObj::visiblePlaces() const {
    return static_cast<int>(std::count_if(_places.begin(), _places.end(), [](const engine::MovieClip* p) { return p->visible(); }));
}

// A place outside the row gives -1; a hidden place still answers with its frame, 0.
int NumObj::digitAt(int place) const {
    if (place < 0 || place >= static_cast<int>(_places.size())) return -1;
    return _places[static_cast<std::size_t>(place)]->currentFrame();
}

NumObjM::NumObjM() {
    setTouchable(false);
    for (int i = 0; i < 3; ++i) _digits.push_back(addChild(digitClip(Assets::getPopup(), "numRank")));
    setNum(0);
}

// The layout is picked by size. 407 starts with divisor 100 and yields 4, 0, 7 at x -22, -6, 9.5,
// scaled to 0.7; 42 starts with 10 and hides the third clip.
void NumObjM::setNum(int value) {
    _num = std::clamp(value, 0, 999);
    struct Layout {
        int digits;
        std::array<float, 3> x;
        float scale;
    };
    static constexpr std::array<Layout, 3> layouts{{{1, {-10, 0, 0}, 1}, {2, {-21, 2, 0}, 1}, {3, {-22, -6, 9.5F}, 0.7F}}};
    const Layout& layout = layouts[static_cast<std::size_t>(_num >= 100 ? 2 : _num >= 10 ? 1 : 0)];
    int divisor = 1;
    for (int i = 1; i < layout.digits; ++i) divisor *= 10;
    for (std::size_t i = 0; i < _digits.size(); ++i) {
        engine::MovieClip* digit = _digits[i];
        const bool shown = static_cast<int>(i) < layout.digits;
        digit->setVisible(shown);
        // Must come before the division, as the divisor has fallen to 0 after the last shown
        // digit.
        if (!shown) continue;
        digit->setCurrentFrame((_num / divisor) % 10);
        divisor /= 10;
        digit->setX(layout.x[i]);
        digit->setScaleX(layout.scale);
        digit->setScaleY(layout.scale);
    }
}

BigBar::BigBar(int type) {
    setTouchable(false);
    const engine::TextureAtlas& atlas = Assets::getAtlas();
    const char* background = type == 0 ? "bigBarBg10000" : "bigBarBg20000";
    const char* bar = type == 0 ? "bigBar10000" : "bigBar20000";
    addChild(std::make_unique<engine::Image>(Assets::picture(atlas, background)));
    _bar = addChild(std::make_unique<engine::Image>(Assets::picture(atlas, bar)));
    _barWidth = _bar->width();
    setBar(0);
}

void BigBar::setBar(double f) {
    _fraction = std::clamp(f, 0.0, 1.0);
    // A bar 200 wide at a quarter stands at -200 * 0.75 = -150, leaving its right 50 points in
    // view.
    _bar->setX(static_cast<float>(-_barWidth * (1.0 - _fraction)));
}

}  // namespace petalia
