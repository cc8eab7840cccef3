#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"

namespace petalia {

/// A two-frame picture of the native-layer forms (a tick box, a button): frame 1 and frame 2
/// are drawn once, and one of them shows at a time. Frames count from 1, as the forms' clips do.
class FormClip : public engine::Sprite {
public:
    FormClip(std::unique_ptr<engine::DisplayObject> frame1, std::unique_ptr<engine::DisplayObject> frame2);

    /// 1 or 2.
    [[nodiscard]] int currentFrame() const { return _current; }
    /// Shows frame 1 or 2; other values are ignored.
    void gotoAndStop(int frame);

private:
    engine::DisplayObject* _frames[2] = {nullptr, nullptr};
    int _current = 1;
};

}  // namespace petalia
