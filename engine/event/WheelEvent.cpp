#include "engine/event/WheelEvent.h"

#include "engine/display/DisplayObject.h"

namespace engine {

Point WheelEvent::getLocation(const DisplayObject* space) const {
    return space != nullptr ? space->globalToLocal(_global) : _global;
}

}  // namespace engine
