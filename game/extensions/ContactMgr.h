#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/extensions/NativeExtension.h"

namespace petalia {

/// Device contacts services: the share chooser, toasts and queries about other applications.
/// One per process, made by the first getInstance.
class ContactMgr {
public:
    static constexpr const char* EXTENSION_ID = "com.kesto.ContactMgr";
    static constexpr const char* VERSION = "1.1";

    /// Throws std::logic_error with kSingletonError when an instance exists.
    ContactMgr();
    ~ContactMgr();
    ContactMgr(const ContactMgr&) = delete;
    ContactMgr& operator=(const ContactMgr&) = delete;

    /// The instance, made on first use; it lives until `dispose`.
    static ContactMgr& getInstance();
    /// Drops the instance (at the end of the run, or between tests).
    static void dispose();

    void shareTxt(std::string_view popName, std::string_view subject, std::string_view content);
    void toastMsg(std::string_view message);
    [[nodiscard]] bool isInstalledApp(std::string_view package);
    [[nodiscard]] bool isRunningApp(std::string_view package);
    bool startApp(std::string_view package);

private:
    NativeExtension _extension;
};

}  // namespace petalia
