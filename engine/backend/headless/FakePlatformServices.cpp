#include "engine/backend/headless/FakePlatformServices.h"

#include "engine/platform/WebLinks.h"

#include <cstring>
#include <sstream>

namespace engine {
namespace {

std::string fakeEncoding(std::string_view format, const PixelImage& image, int quality) {
    std::string out = std::string(format) + " " + std::to_string(image.width) + " " + std::to_string(image.height) +
                      " " + std::to_string(quality) + "\n";
    out.append(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
    return out;
}

}  // namespace

std::optional<PixelImage> FakeImageCodec::decode(std::string_view bytes) {
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    std::istringstream header{std::string(bytes.substr(0, newline))};
    std::string format;
    PixelImage image;
    int quality = 0;
    if (!(header >> format >> image.width >> image.height >> quality) || (format != "FAKEJPEG" && format != "FAKEPNG") ||
        image.width <= 0 || image.height <= 0 || image.width > 16384 || image.height > 16384) {
        return std::nullopt;
    }
    const std::string_view pixels = bytes.substr(newline + 1);
    if (pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return std::nullopt;
    }
    image.rgba.assign(pixels.begin(), pixels.end());
    return image;
}

std::optional<std::string> FakeImageCodec::encodeJpeg(const PixelImage& image, int quality) {
    if (image.empty()) return std::nullopt;
    return fakeEncoding("FAKEJPEG", image, quality);
}

std::optional<std::string> FakeImageCodec::encodePng(const PixelImage& image) {
    if (image.empty()) return std::nullopt;
    return fakeEncoding("FAKEPNG", image, 0);
}

std::optional<int> FakeImageCodec::jpegQuality(std::string_view bytes) {
    std::istringstream header{std::string(bytes.substr(0, bytes.find('\n')))};
    std::string format;
    int width = 0;
    int height = 0;
    int quality = 0;
    if (!(header >> format >> width >> height >> quality) || format != "FAKEJPEG") return std::nullopt;
    return quality;
}

FakePlatformServices::FakePlatformServices(std::filesystem::path storageFolder) : _storage(std::move(storageFolder)) {}

bool FakePlatformServices::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) return false;
    openedUrls.emplace_back(url);
    return true;
}

bool FakePlatformServices::openUrlWithPost(std::string_view url, const std::vector<FormField>& fields) {
    if (!isHttpUrl(url)) return false;
    posts.push_back({std::string(url), fields});
    return true;
}

void FakePlatformServices::showAlert(const AlertRequest& request, std::function<void(AlertAnswer)> onAnswer) {
    alerts.push_back(request);
    _openAlerts.push_back(std::move(onAnswer));
}

bool FakePlatformServices::answerAlert(AlertAnswer answer) {
    if (_openAlerts.empty()) return false;
    auto callback = std::move(_openAlerts.front());
    _openAlerts.pop_front();
    _deliveries.emplace_back([callback = std::move(callback), answer] {
        if (callback) callback(answer);
    });
    return true;
}

void FakePlatformServices::pickPhoto(int maxSide, std::function<void(std::optional<PixelImage>)> onPicked) {
    if (_photoCallback) finishPhotoPick(std::nullopt);
    _photoCallback = std::move(onPicked);
    _photoMaxSide = maxSide;
}

bool FakePlatformServices::finishPhotoPick(std::optional<PixelImage> photo) {
    if (!_photoCallback) return false;
    if (photo) photo = photo->fittedWithin(_photoMaxSide);
    _deliveries.emplace_back([callback = std::move(_photoCallback), photo = std::move(photo)] {
        if (callback) callback(photo);
    });
    _photoCallback = nullptr;
    return true;
}

void FakePlatformServices::shareText(std::string_view chooserTitle, std::string_view subject, std::string_view text) {
    shares.push_back({std::string(chooserTitle), std::string(subject), std::string(text)});
}

bool FakePlatformServices::isAppInstalled(std::string_view packageName) {
    return installedApps.find(packageName) != installedApps.end();
}

bool FakePlatformServices::isAppRunning(std::string_view packageName) {
    return runningApps.find(packageName) != runningApps.end();
}

bool FakePlatformServices::startApp(std::string_view packageName) {
    if (!isAppInstalled(packageName)) return false;
    startedApps.emplace_back(packageName);
    return true;
}

void FakePlatformServices::poll() {
    if (automaticAlertAnswer) {
        while (answerAlert(*automaticAlertAnswer)) {
        }
    }
    // Callbacks may ask again; those answers wait for the next poll.
    std::vector<std::function<void()>> deliveries = std::move(_deliveries);
    _deliveries.clear();
    for (auto& deliver : deliveries) deliver();
}

}  // namespace engine
