/*
 * Answers the game's native extension calls on a desktop. Registration gives the registry one
 * factory per extension id, and each context a factory makes receives calls by function name. The
 * contacts context forwards them to the platform services, while the advertising context ignores
 * both name and arguments. Unregistering removes the same three ids.
 */
#include "game/desktop/DesktopExtensions.h"

#include <memory>

#include "engine/platform/Extension.h"
#include "engine/platform/PlatformServices.h"
#include "game/extensions/ContactMgr.h"
#include "game/extensions/TnkANE.h"

namespace petalia {

namespace {

// A missing argument reads as an empty text, so a short call never indexes past the vector: with
// two arguments given, index 2 yields "".
std::string argument(const std::vector<engine::ExtensionValue>& arguments, std::size_t index) {
    return index < arguments.size() ? engine::extensionText(arguments[index]) : std::string();
}

class DesktopContacts final : public engine::ExtensionContext {
public:
    DesktopContacts(const std::string& id, engine::PlatformServices& platform)
        : engine::ExtensionContext(id), _platform(platform) {}

    engine::ExtensionValue call(std::string_view name, const std::vector<engine::ExtensionValue>& arguments) override {
        if (name == "ShareTxt") {
            _platform.shareText(argument(arguments, 0), argument(arguments, 1), argument(arguments, 2));
            return std::string();
        }
        if (name == "ToastMsg") {
            _platform.showToast(argument(arguments, 0));
            return std::string();
        }
        if (name == "isInstalledApp") return _platform.isAppInstalled(argument(arguments, 0));
        if (name == "isRunningApp") return _platform.isAppRunning(argument(arguments, 0));
        if (name == "startApp") return _platform.startApp(argument(arguments, 0));
        // An unknown function name gets the default value rather than an error.
        return {};
    }

private:
    engine::PlatformServices& _platform;
};

/// An ad network that is not there: every answer is nothing.
class DesktopNoAds final : public engine::ExtensionContext {
public:
    explicit DesktopNoAds(const std::string& id) : engine::ExtensionContext(id) {}
    engine::ExtensionValue call(std::string_view, const std::vector<engine::ExtensionValue>&) override { return {}; }
};

}  // namespace

void registerDesktopExtensions(engine::ExtensionRegistry& registry, engine::PlatformServices& platform) {
    // The factory captures the platform by reference and hands that reference on to each context,
    // so the platform must outlive the contexts made here as well as the registration.
    registry.registerFactory(ContactMgr::EXTENSION_ID, [&platform](const std::string& id) {
        return std::make_unique<DesktopContacts>(id, platform);
    });
    for (const char* id : {TnkANE::EXTENSION_ID, AdSyncANE::EXTENSION_ID}) {
        registry.registerFactory(id, [](const std::string& name) { return std::make_unique<DesktopNoAds>(name); });
    }
}

void unregisterDesktopExtensions(engine::ExtensionRegistry& registry) {
    for (const char* id : {ContactMgr::EXTENSION_ID, TnkANE::EXTENSION_ID, AdSyncANE::EXTENSION_ID}) {
        registry.unregisterFactory(id);
    }
}

}  // namespace petalia
