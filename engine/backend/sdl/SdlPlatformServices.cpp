#include "engine/backend/sdl/SdlPlatformServices.h"

#include "engine/backend/sdl/ScaledJpeg.h"
#include "engine/net/HttpClient.h"
#include "engine/overlay/PhotoPicker.h"
#include "engine/overlay/ToastOverlay.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Locale.h"
#include "engine/platform/Log.h"
#include "engine/platform/PictureThumbnail.h"
#include "engine/platform/WebLinks.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr std::size_t kMaxPhotoFileBytes = 32U * 1024U * 1024U;
constexpr std::size_t kMostListedPictures = 500;
constexpr const char* kPostPageName = "open-post.html";

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// An SDL_RWops that appends everything written to a string.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* ops = SDL_AllocRW();
    if (ops == nullptr) return nullptr;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &out;
    ops->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    ops->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // Encoders only ask where they are; the stream only grows at its end.
        const auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(text->size()) : -1;
    };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    ops->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return ops;
}

SurfacePtr surfaceOf(const PixelImage& image) {
    if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return nullptr;
    }
    // SDL only reads the pixels here; the const_cast never leads to a write.
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32));
}

using SdlImageReader = SDL_Surface* (*)(SDL_RWops*);

/// SDL_image's reader of `format` alone (its loader by type still tries every reader whose
/// signature it finds in the bytes); none for GIF, whose reader crashes on a damaged frame (a
/// hundred bytes do it).
SdlImageReader sdlImageReader(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png: return IMG_LoadPNG_RW;
        case PictureFormat::Jpeg: return IMG_LoadJPG_RW;
        case PictureFormat::Bmp: return IMG_LoadBMP_RW;
        case PictureFormat::WebP: return IMG_LoadWEBP_RW;
        case PictureFormat::Gif: return nullptr;
    }
    return nullptr;
}

std::optional<std::string> readFile(const char* path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > maxBytes) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::optional<PixelImage> SdlImageCodec::decode(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    // The header says the format and the size before the decoder allocates it (a few bytes can
    // claim gigabytes), and only that format's reader is asked: SDL_image would otherwise try
    // every one it has on bytes it does not know, its SVG reader among them.
    const auto size = readPictureSize(bytes);
    if (!size || size->width > kMaxSide || size->height > kMaxSide) return std::nullopt;
    const SdlImageReader reader = sdlImageReader(size->format);
    if (reader == nullptr) return std::nullopt;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return std::nullopt;
    const SurfacePtr loaded(reader(source));
    SDL_RWclose(source);
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 || loaded->w > kMaxSide || loaded->h > kMaxSide) {
        return std::nullopt;
    }
    const SurfacePtr converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return std::nullopt;
    PixelImage image;
    image.width = converted->w;
    image.height = converted->h;
    image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    SDL_LockSurface(converted.get());
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) * 4,
                    static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(row) * converted->pitch,
                    static_cast<std::size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(converted.get());
    return image;
}

std::optional<PixelImage> SdlImageCodec::decodeThumbnail(std::string_view bytes, int maxSide) {
    // The header is read first, so that a picture too large is refused before its pixels are.
    const auto size = readPictureSize(bytes);
    if (!size || maxSide < 1) return std::nullopt;
    std::optional<PixelImage> decoded;
    if (size->format == PictureFormat::Jpeg) {
        decoded = decodeScaledJpeg(bytes, maxSide, kMostScaledThumbnailPixels, kMostThumbnailDecoderBytes);
    } else if (static_cast<std::size_t>(size->width) * static_cast<std::size_t>(size->height) <= kMostWholeThumbnailPixels) {
        decoded = decode(bytes);
    }
    if (!decoded) return std::nullopt;
    PixelImage thumbnail = thumbnailOf(*decoded, maxSide);
    if (thumbnail.empty()) return std::nullopt;
    return thumbnail;
}

std::optional<std::string> SdlImageCodec::encodeJpeg(const PixelImage& image, int quality) {
    const SurfacePtr surface = surfaceOf(image);
    if (!surface) return std::nullopt;
    std::string out;
    SDL_RWops* sink = stringWriter(out);
    if (sink == nullptr) return std::nullopt;
    if (IMG_SaveJPG_RW(surface.get(), sink, 1, std::clamp(quality, 1, 100)) != 0 || out.empty()) {
        debugLog(std::string("image: JPEG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> SdlImageCodec::encodePng(const PixelImage& image) {
    const SurfacePtr surface = surfaceOf(image);
    if (!surface) return std::nullopt;
    std::string out;
    SDL_RWops* sink = stringWriter(out);
    if (sink == nullptr) return std::nullopt;
    if (IMG_SavePNG_RW(surface.get(), sink, 1) != 0 || out.empty()) {
        debugLog(std::string("image: PNG encoding failed: ") + IMG_GetError());
        return std::nullopt;
    }
    return out;
}

std::filesystem::path sdlStorageFolder(const std::string& appId) {
#ifdef __ANDROID__
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return internal;
#endif
    if (auto folder = chooseStorageFolder(processEnvironment, appId)) return *folder;
    if (isValidFileName(appId)) {
        if (char* pref = SDL_GetPrefPath(nullptr, appId.c_str())) {
            std::filesystem::path folder(pref);
            SDL_free(pref);
            return folder;
        }
    }
    return std::filesystem::current_path() / "data";
}

std::string fileUrl(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(kHex[byte >> 4]);
            url.push_back(kHex[byte & 0x0F]);
        }
    }
    return url;
}

SdlPlatformServices::SdlPlatformServices(const std::string& appId, SDL_Window* window, SdlTextInput& textInput)
    : _window(window), _storage(sdlStorageFolder(appId)), _textInput(textInput) {}

bool SdlPlatformServices::handleInput(const InputEvent& event) {
    const auto* dropped = std::get_if<input::FileDropped>(&event);
    if (dropped == nullptr || !_photoCallback) return false;
    if (_picker != nullptr) _picker->close();
    finishPhotoPick(readPhoto(dropped->path));
    return true;
}

void SdlPlatformServices::setPhotoPicker(PhotoPicker* picker) {
    _picker = picker;
    if (_picker != nullptr) {
        _picker->setThumbnailReader([this](const std::filesystem::path& path, int maxSide) { return readThumbnail(path, maxSide); });
    }
}

std::optional<PixelImage> SdlPlatformServices::readThumbnail(const std::filesystem::path& path, int maxSide) {
    const auto bytes = readFile(path.c_str(), kMaxPhotoFileBytes);
    return bytes ? _codec.decodeThumbnail(*bytes, maxSide) : std::nullopt;
}

std::optional<PixelImage> SdlPlatformServices::readPhoto(const std::filesystem::path& path) {
    std::optional<PixelImage> photo;
    if (const auto bytes = readFile(path.c_str(), kMaxPhotoFileBytes)) photo = _codec.decode(*bytes);
    if (!photo) debugLog("photo: the file is not a picture");
    return photo;
}

std::string SdlPlatformServices::localeName() {
    if (auto fromEnvironment = localeFromEnvironment(processEnvironment)) return *fromEnvironment;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::optional<std::string> first;
        if (locales[0].language != nullptr) {
            first = localeFromParts(locales[0].language, locales[0].country != nullptr ? locales[0].country : "");
        }
        SDL_free(locales);
        if (first) return *first;
    }
    return "en-US";
}

std::string SdlPlatformServices::deviceId() {
    if (!_deviceId) {
        DefaultRandom random;
        _deviceId = loadOrCreateDeviceId(_storage, random);
    }
    return *_deviceId;
}

bool SdlPlatformServices::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        debugLog("open url refused: not a web, mail or store address");
        return false;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        debugLog(std::string("open url failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlPlatformServices::openUrlWithPost(std::string_view url, const std::vector<FormField>& fields) {
    const std::string page = autoPostPage(url, fields);
    if (page.empty()) {
        debugLog("open url refused: a form can only be posted to http or https");
        return false;
    }
    if (!_storage.writeBytes(kPostPageName, page)) return false;
    const auto path = _storage.pathOf(kPostPageName);
    if (SDL_OpenURL(fileUrl(*path).c_str()) != 0) {
        debugLog(std::string("open url failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void SdlPlatformServices::quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void SdlPlatformServices::setKeepAwake(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void SdlPlatformServices::showAlert(const AlertRequest& request, std::function<void(AlertAnswer)> onAnswer) {
    // No button is the escape key's: escape closes the dialog without pressing one (-1).
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, request.firstButton.c_str()},
        {0, 1, request.secondButton.c_str()},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, _window, request.title.c_str(), request.message.c_str(),
                                  SDL_arraysize(buttons), buttons, nullptr};
    // The desktop dialog is modal; its answer still reaches the game at the next poll.
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        debugLog(std::string("alert could not be shown, answered as dismissed: ") + SDL_GetError());
        pressed = -1;
    }
    const AlertAnswer answer = pressed == 0   ? AlertAnswer::First
                               : pressed == 1 ? AlertAnswer::Second
                                              : AlertAnswer::Dismissed;
    _deliveries.emplace_back([onAnswer = std::move(onAnswer), answer] {
        if (onAnswer) onAnswer(answer);
    });
}

void SdlPlatformServices::pickPhoto(int maxSide, std::function<void(std::optional<PixelImage>)> onPicked) {
    if (_photoCallback) finishPhotoPick(std::nullopt);
    _photoCallback = std::move(onPicked);
    _photoMaxSide = maxSide;
    if (_picker == nullptr) {
        _photoDeadline = SDL_GetTicks64() + static_cast<std::uint64_t>(kPhotoPickSeconds * 1000.0);
        debugLog("photo: drop a picture on the window");
        return;
    }
    // The picker waits for the player; only a drop or a tap answers.
    _photoDeadline = UINT64_MAX;
    const auto folder = picturesFolder(processEnvironment);
    _picker->setTexts(_pickerTexts);
    _picker->open(folder ? listPictures(*folder, kMostListedPictures) : std::vector<std::filesystem::path>{},
                  [this](std::optional<std::filesystem::path> picked) {
                      finishPhotoPick(picked ? readPhoto(*picked) : std::nullopt);
                  });
}

void SdlPlatformServices::finishPhotoPick(std::optional<PixelImage> photo) {
    if (!_photoCallback) return;
    if (photo) photo = photo->fittedWithin(_photoMaxSide);
    if (photo && photo->empty()) photo.reset();
    _deliveries.emplace_back([callback = std::move(_photoCallback), photo = std::move(photo)] {
        if (callback) callback(photo);
    });
    _photoCallback = nullptr;
}

// The clipboard has no chooser to title.
void SdlPlatformServices::shareText(std::string_view chooserTitle, std::string_view subject, std::string_view text) {
    // The desktop's chooser: a new mail with the text, or the clipboard (also when the chooser is
    // dismissed or cannot be shown, as headless).
    AlertRequest choice{std::string(chooserTitle), std::string(subject), _shareMailText, _shareClipboardText};
    showAlert(choice, [this, subject = std::string(subject), text = std::string(text)](AlertAnswer answer) {
        if (answer == AlertAnswer::First) {
            // Form encoding writes a blank as "+", which a mail address reads as itself.
            const auto mailEncoded = [](const std::string& value) {
                std::string out;
                for (const char c : percentEncode(value)) out += c == '+' ? std::string("%20") : std::string(1, c);
                return out;
            };
            openUrl("mailto:?subject=" + mailEncoded(subject) + "&body=" + mailEncoded(text));
            return;
        }
        const std::string clip = subject.empty() ? text : subject + "\n" + text;
        if (SDL_SetClipboardText(clip.c_str()) != 0) {
            debugLog(std::string("share: the clipboard refused the text: ") + SDL_GetError());
            return;
        }
        showToast(_shareToastText);
    });
}

void SdlPlatformServices::showToast(std::string_view message) {
    debugLog("toast: " + std::string(message));
    if (_toast != nullptr) _toast->show(message);
}

void SdlPlatformServices::poll() {
    if (_photoCallback && SDL_GetTicks64() >= _photoDeadline) finishPhotoPick(std::nullopt);
    std::vector<std::function<void()>> deliveries = std::move(_deliveries);
    _deliveries.clear();
    for (auto& deliver : deliveries) deliver();
}

}  // namespace engine
