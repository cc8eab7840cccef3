#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Extension.h"

namespace petalia {

/// The text the device-service wrappers throw when a second instance is constructed.
inline constexpr const char* kSingletonError =
    "This is a singleton, use getInstance, do not call the constructor directly";

/// One opened native extension: forwards named calls and answers "missing" values (an empty
/// text, false) when the extension could not be opened on this device.
class NativeExtension {
public:
    /// Opens `id`; when that fails, logs "[`logName`] context is null." and keeps going.
    NativeExtension(std::string_view id, std::string_view logName);

    /// The call's answer as text; "" when the extension is missing.
    std::string callText(std::string_view function, const std::vector<engine::ExtensionValue>& arguments = {});
    /// The call's answer as a flag; false when the extension is missing.
    bool callFlag(std::string_view function, const std::vector<engine::ExtensionValue>& arguments = {});

    [[nodiscard]] bool isOpen() const { return _context != nullptr; }
    [[nodiscard]] engine::ExtensionContext* context() const { return _context.get(); }

private:
    std::unique_ptr<engine::ExtensionContext> _context;
};

}  // namespace petalia
