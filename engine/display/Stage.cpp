/*
 * Maps between window pixels and logical points through two scale factors, derived on each call
 * from the stored sizes, so drawing and hit testing agree right after a resize. The native layer
 * skips that mapping: it is hit first and drawn last.
 */
#include "engine/display/Stage.h"

#include "engine/render/RenderContext.h"

#include <algorithm>

namespace engine {

// A size that is not positive falls back to 800 or 480. The window size starts from the corrected
// fields, so whole-number sizes begin at scale 1.
Stage::Stage(float stageWidth, float stageHeight)
    : _stageWidth(stageWidth > 0.0f ? stageWidth : 800.0f), _stageHeight(stageHeight > 0.0f ? stageHeight : 480.0f),
      _fullScreenWidth(static_cast<int>(_stageWidth)), _fullScreenHeight(static_cast<int>(_stageHeight)),
      _nativeLayer(std::make_unique<NativeLayer>(*this)) {}

Stage::~Stage() = default;

void Stage::setFullScreenSize(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0 || (widthPx == _fullScreenWidth && heightPx == _fullScreenHeight)) {
        return;
    }
    _fullScreenWidth = widthPx;
    _fullScreenHeight = heightPx;
    // Both fields are stored first, so listeners already read the new scale factors.
    dispatchEventWith(Event::RESIZE);
}

float Stage::scaleFactorX() const {
    return static_cast<float>(_fullScreenWidth) / _stageWidth;
}

float Stage::scaleFactorY() const {
    return static_cast<float>(_fullScreenHeight) / _stageHeight;
}

Point Stage::deviceToStage(Point device) const {
    return {device.x / scaleFactorX(), device.y / scaleFactorY()};
}

Point Stage::stageToDevice(Point stagePoint) const {
    return {stagePoint.x * scaleFactorX(), stagePoint.y * scaleFactorY()};
}

DisplayObject* Stage::hitTestDevice(Point device) {
    // This runs before the stage's own visible and touchable checks, so hiding the stage does not
    // block its native layer.
    if (DisplayObject* hit = _nativeLayer->hitTest(device)) {
        return hit;
    }
    if (!visible() || !touchable()) {
        return nullptr;
    }
    const Point stagePoint = deviceToStage(device);
    if (DisplayObject* hit = hitTest(stagePoint)) {
        return hit;
    }
    // Touches on empty stage area go to the stage itself.
    return getBounds(this).contains(stagePoint) ? this : nullptr;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0.0f, 0.0f, _stageWidth, _stageHeight});
}

void Stage::render(RenderContext& context) {
    const RenderContext::State outer = context.state();
    const float outerTextScale = context.textScale();
    // The scaling replaces the outer matrix instead of combining with it; only alpha and colour
    // transform carry over.
    context.setState({Matrix::scaling(scaleFactorX(), scaleFactorY()), outer.alpha, outer.colorTransform});
    // One value serves both axes: 1600 × 480 pixels over 800 × 480 points gives 2 and 1, so text
    // uses 2.
    context.setTextScale(std::max(scaleFactorX(), scaleFactorY()));
    DisplayObjectContainer::render(context);
    if (_nativeLayer->visible()) {
        context.setState({_nativeLayer->transformationMatrix(), outer.alpha * _nativeLayer->alpha(),
                          outer.colorTransform.concat(_nativeLayer->colorTransform())});
        context.setTextScale(1.0f);
        _nativeLayer->render(context);
    }
    context.setState(outer);
    context.setTextScale(outerTextScale);
}

}  // namespace engine
