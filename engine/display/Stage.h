#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

class Stage;

/// The layer above the stage, in device pixels with no scaling. Its "global" space is the
/// window in device pixels.
class NativeLayer : public Sprite {
public:
    explicit NativeLayer(Stage& stage) : _stage(stage) {}
    [[nodiscard]] Stage* ownStage() override { return &_stage; }

private:
    Stage& _stage;
};

/// The root of the display list: a logical stage of stageWidth × stageHeight points stretched
/// over the whole window, each axis on its own (no borders, aspect not kept), and a native
/// layer drawn on top in device pixels.
class Stage : public DisplayObjectContainer {
public:
    Stage(float stageWidth = 800.0f, float stageHeight = 480.0f);
    ~Stage() override;

    [[nodiscard]] float stageWidth() const { return _stageWidth; }
    [[nodiscard]] float stageHeight() const { return _stageHeight; }
    /// The window's full size in device pixels.
    [[nodiscard]] int fullScreenWidth() const { return _fullScreenWidth; }
    [[nodiscard]] int fullScreenHeight() const { return _fullScreenHeight; }
    /// Sets the window size in device pixels (non-positive values are ignored) and
    /// dispatches RESIZE on the stage when it changed.
    void setFullScreenSize(int widthPx, int heightPx);

    /// Device pixels per stage point on each axis.
    [[nodiscard]] float scaleFactorX() const;
    [[nodiscard]] float scaleFactorY() const;
    /// Maps a window position in device pixels to stage points and back.
    [[nodiscard]] Point deviceToStage(Point device) const;
    [[nodiscard]] Point stageToDevice(Point stagePoint) const;

    [[nodiscard]] NativeLayer& nativeLayer() { return *_nativeLayer; }

    /// The colour the window is cleared to.
    [[nodiscard]] Color color() const { return _color; }
    void setColor(Color color) { _color = color; }

    /// The topmost touchable object at a window position: the native layer first, then the
    /// stage. Null when nothing is hit.
    [[nodiscard]] DisplayObject* hitTestDevice(Point device);

    /// The stage's bounds are its full logical size.
    [[nodiscard]] Rectangle getBounds(const DisplayObject* targetSpace) const override;
    /// Draws the stage stretched over the window, then the native layer.
    void render(RenderContext& context) override;
    [[nodiscard]] Stage* ownStage() override { return this; }

private:
    float _stageWidth;
    float _stageHeight;
    int _fullScreenWidth;
    int _fullScreenHeight;
    Color _color = colors::BLACK;
    std::unique_ptr<NativeLayer> _nativeLayer;
};

}  // namespace engine
