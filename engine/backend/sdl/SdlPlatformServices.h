#pragma once

#include "engine/backend/sdl/SdlTextInput.h"
#include "engine/overlay/PhotoPicker.h"
#include "engine/platform/DesktopApps.h"
#include "engine/platform/PlatformServices.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ToastOverlay;

/// Pictures through SDL2_image: decoding of PNG, JPEG, BMP and WebP (not GIF: its reader is not
/// safe with damaged files), PNG and JPEG encoding.
class SdlImageCodec final : public ImageCodec {
public:
    /// Pictures larger than this on either side are refused when decoded.
    static constexpr int kMaxSide = 8192;
    /// Thumbnails: JPEG pictures decode at a reduced size up to this many pixels, with the
    /// decoder's memory bounded; other formats decode whole, so their bound is lower.
    static constexpr std::size_t kMostScaledThumbnailPixels = std::size_t{kMaxSide} * kMaxSide;
    static constexpr std::size_t kMostThumbnailDecoderBytes = std::size_t{96} << 20;
    static constexpr std::size_t kMostWholeThumbnailPixels = std::size_t{4096} * 4096;

    std::optional<PixelImage> decode(std::string_view bytes) override;
    /// A picture file's bytes as a thumbnail whose sides are at most `maxSide` pixels; nothing
    /// for bytes that are not a picture, damaged, or more than the bounds above.
    [[nodiscard]] std::optional<PixelImage> decodeThumbnail(std::string_view bytes, int maxSide);
    std::optional<std::string> encodeJpeg(const PixelImage& image, int quality) override;
    std::optional<std::string> encodePng(const PixelImage& image) override;
};

/// PlatformServices on the desktop (and Android) through SDL.
///
/// The runner constructs it after the window with the runner's native text field, hands it
/// every SDL event through handleEvent() before translating events for the game (events it
/// consumes must not reach the game), calls poll() once between frames, and may give it a
/// ToastOverlay on the native layer.
/// Desktop stand-ins: the device id is a random id kept in the private folder; the photo
/// picker is our own list of the pictures in the user's pictures folder (XDG), and a file
/// dropped on the window while it is open is taken too (without a picker on screen, only a
/// dropped file answers, and none within kPhotoPickSeconds cancels);
/// sharing copies the text to the clipboard and shows a toast; no other application is ever
/// installed or running.
class SdlPlatformServices final : public PlatformServices {
public:
    static constexpr double kPhotoPickSeconds = 60.0;

    /// `appId` names the private folder (a plain file name); `window` may be null; `textInput`
    /// is the field the runner feeds with events (not owned; it must outlive the services).
    SdlPlatformServices(const std::string& appId, SDL_Window* window, SdlTextInput& textInput);

    /// Takes a file dropped (input::FileDropped) while a photo pick is open; true when consumed.
    bool handleInput(const InputEvent& event);
    /// Where toasts are drawn (not owned; may be null: toasts then only go to the debug log).
    void setToastOverlay(ToastOverlay* overlay) { _toast = overlay; }
    /// Where the photo picker is drawn (not owned; may be null), and its words. The picker's
    /// thumbnails are read through decodeThumbnail().
    void setPhotoPicker(PhotoPicker* picker);
    void setPhotoPickerTexts(PhotoPickerTexts texts) { _pickerTexts = std::move(texts); }
    /// The text of the toast that confirms a share (the engine knows no language).
    void setShareToastText(std::string text) { _shareToastText = std::move(text); }
    /// The share chooser's two choices: a new mail with the text, or the clipboard.
    void setShareChoiceTexts(std::string mail, std::string clipboard) {
        _shareMailText = std::move(mail);
        _shareClipboardText = std::move(clipboard);
    }

    std::string localeName() override;
    std::string deviceId() override;
    const FileStorage& storage() override { return _storage; }

    bool openUrl(std::string_view url) override;
    bool openUrlWithPost(std::string_view url, const std::vector<FormField>& fields) override;
    void quit() override;
    void setKeepAwake(bool on) override;

    void showAlert(const AlertRequest& request, std::function<void(AlertAnswer)> onAnswer) override;
    TextInput& textInput() override { return _textInput; }

    bool hasPhotoLibrary() const override { return true; }
    void pickPhoto(int maxSide, std::function<void(std::optional<PixelImage>)> onPicked) override;
    ImageCodec& imageCodec() override { return _codec; }

    void shareText(std::string_view chooserTitle, std::string_view subject, std::string_view text) override;
    void showToast(std::string_view message) override;

    /// The desktop's applications: their XDG desktop entries (DesktopApps.h).
    bool isAppInstalled(std::string_view package) override { return _apps.isInstalled(package); }
    bool isAppRunning(std::string_view package) override { return _apps.isRunning(package); }
    bool startApp(std::string_view package) override { return _apps.start(package); }

    void poll() override;

private:
    void finishPhotoPick(std::optional<PixelImage> photo);
    [[nodiscard]] std::optional<PixelImage> readPhoto(const std::filesystem::path& path);
    [[nodiscard]] std::optional<PixelImage> readThumbnail(const std::filesystem::path& path, int maxSide);

    DesktopApps _apps;

    SDL_Window* _window;
    FileStorage _storage;
    SdlTextInput& _textInput;
    SdlImageCodec _codec;
    ToastOverlay* _toast = nullptr;
    PhotoPicker* _picker = nullptr;
    PhotoPickerTexts _pickerTexts;
    std::string _shareToastText = "Copied to the clipboard";
    std::string _shareMailText = "Mail";
    std::string _shareClipboardText = "Clipboard";
    std::optional<std::string> _deviceId;
    std::vector<std::function<void()>> _deliveries;
    std::function<void(std::optional<PixelImage>)> _photoCallback;
    int _photoMaxSide = 0;
    std::uint64_t _photoDeadline = 0;
};

/// The private folder SDL offers for `appId`: Android's internal storage, else the desktop's
/// data home (chooseStorageFolder), else SDL's preference path, else a folder in the working
/// directory.
[[nodiscard]] std::filesystem::path sdlStorageFolder(const std::string& appId);

/// `path` as a file: URL with its bytes percent-encoded where needed.
[[nodiscard]] std::string fileUrl(const std::filesystem::path& path);

}  // namespace engine
