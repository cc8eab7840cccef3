#pragma once

#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "game/objects/Destination.h"

namespace petalia {

class FloorClip;
class ShopDay;

/// A touchable destination on the shop floor: an invisible touch area that names it, a check
/// marker showing whether the shopkeeper is headed for it, and its look rebuilt by `init`.
class FloorObject : public engine::Sprite, public Destination {
public:
    FloorObject(ShopDay& day, int dx, int dy);

    /// Recomputes the look and the timings from the current item levels and plants.
    virtual void init() = 0;

    void setChk(int mark) override;
    [[nodiscard]] int chk() const { return _chk; }

    /// The touch area, named after the object so that the state dump lists it.
    [[nodiscard]] engine::Quad* touchArea() const { return _touchArea; }
    /// The middle of the touch area in stage points: where a finger hits this object.
    [[nodiscard]] engine::Point touchPoint() const;

protected:
    /// A touch area of `width` × `height` centred on (cx, cy) of this object, drawn on top.
    void buildTouchArea(const std::string& name, float width, float height, float cx, float cy);
    /// The check marker, centred on (x, y).
    void buildMarker(float x, float y);
    /// Adds a picture or clip that takes no touches of its own.
    template <class T>
    T* addPicture(std::unique_ptr<T> child) {
        child->setTouchable(false);
        return addChild(std::move(child));
    }
    /// A clip of the game atlas frames `prefix`, hidden until played.
    FloorClip* addClip(const std::string& prefix, float fps);
    /// Keeps the touch area and the marker above everything added since.
    void raiseOverlays();
    /// Hidden while `item` is not owned, else shown with `picture` at the item's look; answers
    /// whether it is owned.
    bool showAtItemLevel(FloorClip& picture, int item);

    ShopDay& _day;

private:
    engine::Quad* _touchArea = nullptr;
    FloorClip* _marker = nullptr;
    int _chk = CHK_NONE;
};

}  // namespace petalia
