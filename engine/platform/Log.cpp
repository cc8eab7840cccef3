#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {
std::mutex logMutex;
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
}  // namespace

void debugLog(std::string_view line) {
    const std::lock_guard lock(logMutex);
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void setDebugLogSink(std::function<void(std::string_view)> s) {
    const std::lock_guard lock(logMutex);
    sink() = std::move(s);
}

}  // namespace engine
