/*
 * Keeps one process-wide pointer to a borrowed runtime, set and cleared by a scope object, and
 * drops the loaded assets at both ends of that scope.
 */
#include "game/app/Runtime.h"

#include <stdexcept>

#include "engine/app/FrameLoop.h"
#include "game/Assets.h"

namespace petalia {

namespace {
Runtime* installed = nullptr;
}

engine::Juggler& Runtime::juggler() const { return loop.juggler(); }

Runtime& runtime() {
    if (installed == nullptr) throw std::logic_error("the game's runtime has not been installed");
    return *installed;
}

bool hasRuntime() { return installed != nullptr; }

RuntimeScope::RuntimeScope(Runtime& runtime) {
    if (installed != nullptr) throw std::logic_error("a runtime is already installed");
    installed = &runtime;
    Assets::dispose();  // pictures of an earlier runtime belong to its graphics device
}

RuntimeScope::~RuntimeScope() {
    // Runs before the pointer is cleared, so `runtime()` still works while the assets are torn
    // down.
    Assets::dispose();
    installed = nullptr;
}

}  // namespace petalia
