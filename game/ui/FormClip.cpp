#include "game/ui/FormClip.h"

namespace petalia {

FormClip::FormClip(std::unique_ptr<engine::DisplayObject> frame1, std::unique_ptr<engine::DisplayObject> frame2) {
    _frames[0] = addChild(std::move(frame1));
    _frames[1] = addChild(std::move(frame2));
    gotoAndStop(1);
}

void FormClip::gotoAndStop(int frame) {
    if (frame != 1 && frame != 2) return;
    _current = frame;
    _frames[0]->setVisible(frame == 1);
    _frames[1]->setVisible(frame == 2);
}

}  // namespace petalia
