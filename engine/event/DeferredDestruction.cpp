#include "engine/event/DeferredDestruction.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
thread_local int callbackDepth = 0;
thread_local std::vector<std::shared_ptr<void>> doomed;
}  // namespace

CallbackScope::CallbackScope() noexcept { ++callbackDepth; }

CallbackScope::~CallbackScope() {
    if (callbackDepth > 1) {
        --callbackDepth;
        return;
    }
    // Destructors may hand over more objects (or run callbacks): keep the scope open while
    // the batch goes, then look again.
    while (!doomed.empty()) {
        std::vector<std::shared_ptr<void>> batch = std::exchange(doomed, {});
        batch.clear();
    }
    --callbackDepth;
}

bool CallbackScope::active() { return callbackDepth > 0; }

namespace detail {
void destroyLaterErased(std::shared_ptr<void> object) {
    if (callbackDepth == 0) return;  // `object` goes with this frame
    doomed.push_back(std::move(object));
}
}  // namespace detail

}  // namespace engine
