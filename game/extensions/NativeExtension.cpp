/*
 * Opens an extension context once and forwards calls to it, with a null context standing for an
 * extension that could not be opened.
 */
#include "game/extensions/NativeExtension.h"

#include <exception>

#include "engine/platform/Log.h"

namespace petalia {

NativeExtension::NativeExtension(std::string_view id, std::string_view logName) {
    // A standard exception from `create` is logged and goes no further, so construction succeeds
    // with `_context` null. Exceptions thrown later by a forwarded call are not caught and reach
    // the caller.
    try {
        _context = engine::ExtensionContext::create(id);
        if (_context == nullptr) engine::debugLog("[" + std::string(logName) + "] context is null.");
    } catch (const std::exception& error) {
        engine::debugLog(error.what());
    }
}

std::string NativeExtension::callText(std::string_view function, const std::vector<engine::ExtensionValue>& arguments) {
    if (_context == nullptr) return {};
    return engine::extensionText(_context->call(function, arguments));
}

bool NativeExtension::callFlag(std::string_view function, const std::vector<engine::ExtensionValue>& arguments) {
    if (_context == nullptr) return false;
    return engine::extensionFlag(_context->call(function, arguments));
}

}  // namespace petalia
