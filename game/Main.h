#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "game/manager/Advertising.h"

namespace engine {
class Event;
class Image;
class TextureSource;
}  // namespace engine

namespace petalia {

class Game;
class PopExit;
class PopTerms;

/// The application's entry object: start-up order, the logo, the native-layer forms and the
/// lifecycle forwarding. Holds the process-wide values every screen reads.
class Main {
public:
    /// The device id read at start-up ("test" in debug builds); the online client substitutes
    /// its own when it is empty or meaningless.
    static inline std::string DEVICE_ID;
    /// "ko" when the locale's name is exactly "ko-KR", otherwise "en".
    static inline std::string LANG = "en";
    /// The advertising id once the service answers; empty until then.
    static inline std::string AD_ID;
    /// The application's version as a decimal number; 1 until start-up reads it.
    static inline double GAME_VERSION = 1;
    static constexpr const char* GAME_ID = "M0012";
    static constexpr const char* APP_ID = "air.com.kesto.Petalia";
    static constexpr bool debug = false;
    static constexpr bool adFlag = true;
    /// How long the logo takes to turn white, and how long the display list waits to start.
    static constexpr double LOGO_SECONDS = 0.8;
    static constexpr double ROOT_DELAY_SECONDS = 0.1;

    /// True when texts should be shown in Korean.
    [[nodiscard]] static bool isKorean() { return LANG == "ko"; }
    /// "ko" for exactly "ko-KR", "en" for anything else (other Korean regions included).
    [[nodiscard]] static std::string languageOf(std::string_view localeName);
    /// The application descriptor's version read as a decimal number: "1.2" is 1.2, and a
    /// third part is left out ("1.0.3" is 1.0); anything unreadable is 1.
    [[nodiscard]] static double versionNumber(std::string_view version);

    /// `locale` replaces the platform's locale name when set (the `--locale` option).
    explicit Main(std::optional<std::string> locale = std::nullopt);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    /// The device's advertising, offerwall and push services; set before `start`.
    void setDeviceServices(DeviceServices services) { _deviceServices = std::move(services); }

    /// Runs the start-up on the runtime's frame loop: version, device id, language, logo, the
    /// native-layer forms, then (0.1 s later) the game root.
    void start();

    /// Called by the consent form once consent is on file; shows the title screen.
    void initGame();
    /// Switches touches of the game root on or off; nothing before the root exists.
    void touchableGame(bool touchable);
    void setVisibleGame(bool visible);
    /// Hands the invitation text to the system's share chooser.
    void sendInviteMsg();
    /// Ends the application after the current frame.
    void exitApp();

    /// The invitation message with the game link of `portalBase`.
    [[nodiscard]] static std::string inviteMessage(std::string_view portalBase);
    /// The portal base address the invitation links to (a setting of the online client).
    void setPortalBase(std::string portalBase) { _portalBase = std::move(portalBase); }

    [[nodiscard]] Game* game() const { return _game; }
    [[nodiscard]] PopTerms* terms() const { return _terms; }
    [[nodiscard]] PopExit* exitPopup() const { return _exit; }
    /// The logo while it is shown; null afterwards.
    [[nodiscard]] engine::Image* logo() const { return _logo; }

private:
    void getDevice();
    void setLocale();
    void setLogo();
    void createGame();
    void createRoot();
    void removeLogo();
    void layoutNativeLayer();
    void onKeyDown(engine::Event& event);
    void onDeactivate();
    void onActivate();

    std::optional<std::string> _localeOverride;
    DeviceServices _deviceServices;
    std::unique_ptr<Advertising> _advertising;
    std::string _portalBase;
    engine::Image* _logo = nullptr;
    std::shared_ptr<engine::TextureSource> _logoPicture;  // as loaded; the logo shows it stretched to the screen
    Game* _game = nullptr;
    PopTerms* _terms = nullptr;
    PopExit* _exit = nullptr;
    /// Listeners on the application and the stage, removed when Main goes.
    std::vector<engine::ScopedListener> _applicationListeners;
    engine::ScopedListener _resizeListener;
    engine::LifeToken _life;
};

}  // namespace petalia
