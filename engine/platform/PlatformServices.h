#pragma once

#include "engine/net/HttpClient.h"
#include "engine/platform/PixelImage.h"
#include "engine/platform/Storage.h"
#include "engine/platform/TextInput.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The application's version as the build states it (the PETALIA_VERSION definition).
[[nodiscard]] std::string buildVersion();

/// A native alert with two buttons.
struct AlertRequest {
    std::string title;
    std::string message;
    std::string firstButton;   ///< e.g. "OK"; the default for the enter key
    std::string secondButton;  ///< e.g. "Cancel"
};

/// The button pressed, or Dismissed when the dialog was closed without one (or could not be
/// shown): a caller never takes that for either button, whichever of them means yes.
enum class AlertAnswer { First, Second, Dismissed };

/// Device services the game needs from its platform. Every answer that comes later arrives
/// through its callback on the game thread inside poll(), never inside the call that asked.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    /// The device's default locale as language-REGION ("ko-KR", "en-US").
    [[nodiscard]] virtual std::string localeName() = 0;
    /// An identifier of this device that stays the same from run to run.
    [[nodiscard]] virtual std::string deviceId() = 0;
    /// The application's version number.
    [[nodiscard]] virtual std::string appVersion() { return buildVersion(); }
    /// The application's private storage folder.
    [[nodiscard]] virtual const FileStorage& storage() = 0;

    /// Opens `url` in the browser or the store; only http, https, mailto and market addresses
    /// are opened (see isOpenableUrl). False when refused or the system could not open it.
    virtual bool openUrl(std::string_view url) = 0;
    /// Opens `url` in the browser as a form POST of `fields` (http and https only).
    virtual bool openUrlWithPost(std::string_view url, const std::vector<FormField>& fields) = 0;
    /// Asks the application to end after the current frame.
    virtual void quit() = 0;
    /// Keeps the screen from dimming while on.
    virtual void setKeepAwake(bool on) = 0;

    /// Shows a two-button alert; `onAnswer` receives the button chosen.
    virtual void showAlert(const AlertRequest& request, std::function<void(AlertAnswer)> onAnswer) = 0;
    /// The single-line text input laid over the game.
    [[nodiscard]] virtual TextInput& textInput() = 0;

    /// Whether a photo library (or the desktop's stand-in) is offered.
    [[nodiscard]] virtual bool hasPhotoLibrary() const = 0;
    /// Lets the player pick a photo; `onPicked` receives it decoded and fitted within
    /// `maxSide` pixels, or nothing when the player cancelled or the file was not a picture.
    /// A new pick cancels one still open.
    virtual void pickPhoto(int maxSide, std::function<void(std::optional<PixelImage>)> onPicked) = 0;
    [[nodiscard]] virtual ImageCodec& imageCodec() = 0;

    /// Hands a text to the system's share chooser titled `chooserTitle`.
    virtual void shareText(std::string_view chooserTitle, std::string_view subject, std::string_view text) = 0;
    /// Shows a short message over the game that goes away by itself.
    virtual void showToast(std::string_view message) = 0;

    /// Other applications by package name.
    [[nodiscard]] virtual bool isAppInstalled(std::string_view packageName) = 0;
    [[nodiscard]] virtual bool isAppRunning(std::string_view packageName) = 0;
    virtual bool startApp(std::string_view packageName) = 0;

    /// Delivers answers that have arrived (alerts, photo picks); the frame loop calls it
    /// between frames.
    virtual void poll() = 0;
};

}  // namespace engine
