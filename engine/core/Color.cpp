#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t clampChannel(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

ColorTransform ColorTransform::multiply(Color tint, float alpha) {
    ColorTransform ct;
    ct.redMultiplier = static_cast<float>(redOf(tint)) / 255.0f;
    ct.greenMultiplier = static_cast<float>(greenOf(tint)) / 255.0f;
    ct.blueMultiplier = static_cast<float>(blueOf(tint)) / 255.0f;
    ct.alphaMultiplier = alpha;
    return ct;
}

ColorTransform ColorTransform::tintTo(Color color) {
    ColorTransform ct;
    ct.redMultiplier = 0.0f;
    ct.greenMultiplier = 0.0f;
    ct.blueMultiplier = 0.0f;
    ct.redOffset = redOf(color);
    ct.greenOffset = greenOf(color);
    ct.blueOffset = blueOf(color);
    return ct;
}

bool ColorTransform::isIdentity() const {
    return *this == ColorTransform{};
}

ColorTransform ColorTransform::concat(const ColorTransform& inner) const {
    // out = (in·mi + oi)·mo + oo = in·(mi·mo) + (oi·mo + oo)
    ColorTransform ct;
    ct.redMultiplier = inner.redMultiplier * redMultiplier;
    ct.greenMultiplier = inner.greenMultiplier * greenMultiplier;
    ct.blueMultiplier = inner.blueMultiplier * blueMultiplier;
    ct.alphaMultiplier = inner.alphaMultiplier * alphaMultiplier;
    ct.redOffset = inner.redOffset * redMultiplier + redOffset;
    ct.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
    ct.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
    return ct;
}

Color ColorTransform::apply(Color c) const {
    return rgb(clampChannel(static_cast<float>(redOf(c)) * redMultiplier + redOffset),
               clampChannel(static_cast<float>(greenOf(c)) * greenMultiplier + greenOffset),
               clampChannel(static_cast<float>(blueOf(c)) * blueMultiplier + blueOffset));
}

}  // namespace engine
