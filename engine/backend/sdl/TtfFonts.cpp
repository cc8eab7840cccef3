#include "engine/backend/sdl/TtfFonts.h"

#include "engine/core/Utf8.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

namespace engine::sdl {

namespace {
constexpr const char* kSystemRegular = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
constexpr const char* kSystemBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
}  // namespace

TtfFonts::MappedFile::MappedFile(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    struct stat info {};
    // SDL's streams count in int: a larger file (no font is) is read the ordinary way.
    if (::fstat(file, &info) == 0 && info.st_size > 0 && info.st_size <= INT_MAX) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, file, 0);
        if (mapped != MAP_FAILED) {
            _bytes = mapped;
            _size = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(file);  // the mapping stays
}

TtfFonts::MappedFile::~MappedFile() {
    if (_bytes != nullptr) ::munmap(_bytes, _size);
}

SDL_RWops* TtfFonts::MappedFile::stream() const {
    return _bytes == nullptr ? nullptr : SDL_RWFromConstMem(_bytes, static_cast<int>(_size));
}

TTF_Font* TtfFonts::open(const std::string& path, int size) {
    auto& mapped = _files[path];
    if (!mapped) mapped = std::make_unique<MappedFile>(path);
    SDL_RWops* stream = mapped->stream();
    // A file that cannot be mapped is still read the ordinary way.
    return stream != nullptr ? TTF_OpenFontRW(stream, 1, size) : TTF_OpenFont(path.c_str(), size);
}

TtfFonts::TtfFonts() {
    _initialised = TTF_Init() == 0;
    if (!_initialised) {
        debugLog(std::string("TTF_Init failed: ") + TTF_GetError());
    }
}

TtfFonts::~TtfFonts() {
    for (auto& entry : _open) {
        if (entry.second != nullptr) {
            TTF_CloseFont(entry.second);
        }
    }
    if (_initialised) {
        TTF_Quit();
    }
}

void TtfFonts::registerFont(const std::string& name, const std::string& regularPath, const std::string& boldPath) {
    _families[name] = Family{regularPath, boldPath};
    if (_firstFamily.empty()) {
        _firstFamily = name;
    }
    // Fonts opened from an earlier registration of this name are stale now.
    for (auto it = _open.begin(); it != _open.end();) {
        if (std::get<0>(it->first) == name) {
            if (it->second != nullptr) {
                TTF_CloseFont(it->second);
            }
            it = _open.erase(it);
        } else {
            ++it;
        }
    }
}

bool TtfFonts::registerSystemFallback(const std::string& name) {
    std::error_code error;
    if (!std::filesystem::exists(kSystemRegular, error)) {
        return false;
    }
    registerFont(name, kSystemRegular, std::filesystem::exists(kSystemBold, error) ? kSystemBold : "");
    return true;
}

TTF_Font* TtfFonts::font(const std::string& name, int pixelSize, bool bold) {
    if (!_initialised) {
        return nullptr;
    }
    auto family = _families.find(name);
    if (family == _families.end()) {
        family = _families.find(_firstFamily);
        if (family == _families.end()) {
            return nullptr;
        }
    }
    const int size = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_tuple(family->first, size, bold);
    if (const auto found = _open.find(key); found != _open.end()) {
        return found->second;
    }
    const bool ownBoldFile = bold && !family->second.boldPath.empty();
    const std::string& path = ownBoldFile ? family->second.boldPath : family->second.regularPath;
    TTF_Font* opened = open(path, size);
    if (opened == nullptr) {
        debugLog("cannot open font " + path + ": " + TTF_GetError());
    } else if (bold && !ownBoldFile) {
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    }
    _open.emplace(key, opened);  // a failure is remembered too, so it is logged once
    return opened;
}

int TtfFonts::measureWidth(TTF_Font* font, std::string_view utf8) {
    if (font == nullptr || utf8.empty()) {
        return 0;
    }
    const std::string text(utf8);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

std::size_t TtfFonts::fittingBytes(TTF_Font* font, std::string_view utf8, float maxWidth) {
    if (font == nullptr || utf8.empty() || !(maxWidth >= 0.0f)) {
        return 0;
    }
    const std::string text(utf8);
    int extent = 0;
    int characters = 0;
    const int limit = maxWidth >= 1e9f ? 1000000000 : static_cast<int>(std::floor(maxWidth)) + 1;
    if (TTF_MeasureUTF8(font, text.c_str(), limit, &extent, &characters) != 0) {
        return 0;
    }
    std::size_t bytes = 0;
    for (int i = 0; i < characters && bytes < utf8.size(); ++i) bytes += utf8::sequenceLength(utf8, bytes);
    return bytes;
}

TextPixels TtfFonts::renderLine(TTF_Font* font, std::string_view utf8, std::uint32_t color) {
    TextPixels result;
    if (font == nullptr || utf8.empty()) {
        return result;
    }
    const std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(
        font, text.c_str(),
        SDL_Color{static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8), static_cast<Uint8>(color), 255});
    if (rendered == nullptr) {
        debugLog(std::string("TTF_RenderUTF8_Blended failed: ") + TTF_GetError());
        return result;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        return result;
    }
    result.width = rgba->w;
    result.height = rgba->h;
    result.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes,
                    result.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
    }
    SDL_FreeSurface(rgba);
    return result;
}

}  // namespace engine::sdl
