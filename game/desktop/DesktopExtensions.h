#pragma once

namespace engine {
class ExtensionRegistry;
class PlatformServices;
}  // namespace engine

namespace petalia {

/// Registers the desktop's stand-ins for the game's three native extensions: the contacts
/// extension shares through the platform (the desktop copies to the clipboard and shows a toast),
/// shows toasts and finds no other application; the advertising and offerwall extensions have
/// no network on the desktop, so every call answers nothing (no ad, an empty text). `platform`
/// must outlive the registrations.
void registerDesktopExtensions(engine::ExtensionRegistry& registry, engine::PlatformServices& platform);
/// Removes them again.
void unregisterDesktopExtensions(engine::ExtensionRegistry& registry);

}  // namespace petalia
