#pragma once

#include "engine/platform/PlatformServices.h"

#include <deque>
#include <set>

namespace engine {

/// A picture codec without a picture library, for tests: "encoding" writes a small header
/// (format, width, height, quality) and the raw pixels, and decode() reads that back, so tests
/// can see exactly which picture was encoded and how.
class FakeImageCodec final : public ImageCodec {
public:
    std::optional<PixelImage> decode(std::string_view bytes) override;
    std::optional<std::string> encodeJpeg(const PixelImage& image, int quality) override;
    std::optional<std::string> encodePng(const PixelImage& image) override;
    /// The quality recorded in fake JPEG bytes, or empty for anything else.
    [[nodiscard]] static std::optional<int> jpegQuality(std::string_view bytes);
};

/// PlatformServices for tests: every request is recorded, and every later answer (alerts,
/// photo picks) is given by the test and delivered at the next poll().
class FakePlatformServices final : public PlatformServices {
public:
    explicit FakePlatformServices(std::filesystem::path storageFolder);

    std::string localeName() override { return locale; }
    std::string deviceId() override { return device; }
    std::string appVersion() override { return version; }
    const FileStorage& storage() override { return _storage; }

    bool openUrl(std::string_view url) override;
    bool openUrlWithPost(std::string_view url, const std::vector<FormField>& fields) override;
    void quit() override { quitRequested = true; }
    void setKeepAwake(bool on) override { keepAwake = on; }

    void showAlert(const AlertRequest& request, std::function<void(AlertAnswer)> onAnswer) override;
    TextInput& textInput() override { return _textInput; }

    bool hasPhotoLibrary() const override { return photoLibrary; }
    void pickPhoto(int maxSide, std::function<void(std::optional<PixelImage>)> onPicked) override;
    ImageCodec& imageCodec() override { return _codec; }

    void shareText(std::string_view chooserTitle, std::string_view subject, std::string_view text) override;
    void showToast(std::string_view message) override { toasts.emplace_back(message); }

    bool isAppInstalled(std::string_view packageName) override;
    bool isAppRunning(std::string_view packageName) override;
    bool startApp(std::string_view packageName) override;

    void poll() override;

    // --- scripting and inspection ---
    /// Answers the oldest open alert (delivered at the next poll); false when none is open.
    bool answerAlert(AlertAnswer answer);
    /// When set, every alert is answered with it at the next poll without the test's help.
    std::optional<AlertAnswer> automaticAlertAnswer;
    /// Finishes the open photo pick with `photo` (fitted within its maximum size) or a cancel.
    bool finishPhotoPick(std::optional<PixelImage> photo);
    [[nodiscard]] bool photoPickOpen() const { return static_cast<bool>(_photoCallback); }
    [[nodiscard]] int photoPickMaxSide() const { return _photoMaxSide; }

    struct Share {
        std::string chooserTitle, subject, text;
    };
    struct Post {
        std::string url;
        std::vector<FormField> fields;
    };

    std::string locale = "en-US";
    std::string device = "fake-device";
    std::string version = buildVersion();
    bool photoLibrary = true;
    bool keepAwake = false;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    std::vector<Post> posts;
    std::vector<AlertRequest> alerts;
    std::vector<Share> shares;
    std::vector<std::string> toasts;
    std::set<std::string, std::less<>> installedApps;
    std::set<std::string, std::less<>> runningApps;
    std::vector<std::string> startedApps;

private:
    FileStorage _storage;
    TextInput _textInput;
    FakeImageCodec _codec;
    std::deque<std::function<void(AlertAnswer)>> _openAlerts;
    std::vector<std::function<void()>> _deliveries;
    std::function<void(std::optional<PixelImage>)> _photoCallback;
    int _photoMaxSide = 0;
};

}  // namespace engine
