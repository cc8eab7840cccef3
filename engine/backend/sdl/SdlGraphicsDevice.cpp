#include "engine/backend/sdl/SdlGraphicsDevice.h"

#include "engine/platform/Log.h"

#include "engine/backend/texturefile/TextureFile.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

namespace {

// The whole file when it is a texture file (it may still be damaged); nothing for anything else.
std::optional<std::string> textureFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[TextureFile::MAGIC.size()] = {};
    if (!in.read(magic, sizeof magic) || std::string_view(magic, sizeof magic) != TextureFile::MAGIC) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return std::string{};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::string{};
    return bytes;
}

}  // namespace

SdlTextureSource::SdlTextureSource(SDL_Renderer* renderer, int width, int height, std::vector<std::uint8_t> rgba,
                                   std::string path, std::string name)
    : TextureSource(width, height, std::move(rgba), std::move(path), std::move(name)), _renderer(renderer) {
    upload();
}

SdlTextureSource::SdlTextureSource(SDL_Renderer* renderer, SDL_Texture* uploaded, int width, int height, std::string path,
                                   std::string name)
    : TextureSource(width, height, {}, std::move(path), std::move(name)), _renderer(renderer), _texture(uploaded) {
    applyModes(_texture, SDL_BLENDMODE_BLEND);
}

bool SdlTextureSource::reloadPixels(std::vector<std::uint8_t>& rgba) const {
    int width = 0;
    int height = 0;
    return !path().empty() && SdlGraphicsDevice::decodeImage(path(), width, height, rgba) && width == this->width() &&
           height == this->height();
}

void SdlTextureSource::releaseWhenReloadable() {
    if (!path().empty() && _texture != nullptr) releasePixels();
}

SdlTextureSource::~SdlTextureSource() { destroyTextures(); }

SDL_Texture* SdlTextureSource::sdlTexture() {
    if (_texture != nullptr && _appliedSmoothing != smoothing()) {
        SDL_SetTextureScaleMode(_texture, smoothing() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (_silhouette != nullptr) {
            SDL_SetTextureScaleMode(_silhouette, smoothing() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        _appliedSmoothing = smoothing();
    }
    return _texture;
}

SDL_Texture* SdlTextureSource::silhouetteTexture() {
    if (_silhouette == nullptr && _texture != nullptr && _renderer != nullptr) {
        std::vector<std::uint8_t> white = pixels();
        for (std::size_t i = 0; i + 3 < white.size(); i += 4) {
            white[i] = white[i + 1] = white[i + 2] = 255;
        }
        _silhouette = createTexture(white, SDL_BLENDMODE_ADD);
        releaseWhenReloadable();
    }
    return _silhouette;
}

void SdlTextureSource::upload() {
    destroyTextures();
    if (_renderer != nullptr) {
        _texture = createTexture(pixels(), SDL_BLENDMODE_BLEND);
        releaseWhenReloadable();
    }
}

void SdlTextureSource::detach() {
    destroyTextures();
    _renderer = nullptr;
}

SDL_Texture* SdlTextureSource::createTexture(const std::vector<std::uint8_t>& rgba, SDL_BlendMode mode) const {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width(),
                                             height());
    if (texture == nullptr) {
        debugLog("cannot create texture " + name() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, rgba.data(), width() * 4);
    applyModes(texture, mode);
    return texture;
}

void SdlTextureSource::applyModes(SDL_Texture* texture, SDL_BlendMode mode) const {
    SDL_SetTextureBlendMode(texture, mode);
    SDL_SetTextureScaleMode(texture, smoothing() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlTextureSource::destroyTextures() {
    if (_texture != nullptr) {
        SDL_DestroyTexture(_texture);
        _texture = nullptr;
    }
    if (_silhouette != nullptr) {
        SDL_DestroyTexture(_silhouette);
        _silhouette = nullptr;
    }
    _appliedSmoothing = smoothing();
}

SdlGraphicsDevice::SdlGraphicsDevice(SDL_Renderer* renderer) : _renderer(renderer) {
    SDL_RendererInfo info{};
    _softwareRenderer = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlGraphicsDevice::~SdlGraphicsDevice() {
    for (const auto& weak : _pages) {
        if (const auto page = weak.lock()) {
            page->detach();
        }
    }
}

std::shared_ptr<TextureSource> SdlGraphicsDevice::createTexture(int width, int height, std::vector<std::uint8_t> rgba,
                                                                const std::string& name) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        debugLog("texture " + name + ": size and pixel count disagree");
        return nullptr;
    }
    return remember(std::make_shared<SdlTextureSource>(_renderer, width, height, std::move(rgba), std::string{}, name));
}

std::shared_ptr<SdlTextureSource> SdlGraphicsDevice::loadTextureFileInPlace(const std::string& path) {
    // The software renderer's texture is plain memory: a texture file is decoded straight into
    // it, with no copy of the pixels made, filled and let go of on the way. Other renderers keep
    // a streaming texture's memory beside the GPU's, so they upload from a copy.
    if (!_softwareRenderer) return nullptr;
    const auto bytes = textureFileBytes(path);
    const auto size = bytes ? TextureFile::sizeOf(*bytes) : std::nullopt;
    if (!size) return nullptr;
    const auto [width, height] = *size;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool decoded = false;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        decoded = pitch == width * 4 &&
                  TextureFile::decodeInto(*bytes, static_cast<std::uint8_t*>(pixels),
                                          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        SDL_UnlockTexture(texture);
    }
    if (!decoded) {
        SDL_DestroyTexture(texture);
        return nullptr;  // the ordinary way says why
    }
    return std::make_shared<SdlTextureSource>(_renderer, texture, width, height, path, std::filesystem::path(path).filename().string());
}

std::shared_ptr<TextureSource> SdlGraphicsDevice::loadImage(const std::string& path) {
    if (auto page = loadTextureFileInPlace(path)) return remember(std::move(page));
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodeImage(path, width, height, rgba)) {
        return nullptr;
    }
    return remember(std::make_shared<SdlTextureSource>(_renderer, width, height, std::move(rgba), path,
                                                       std::filesystem::path(path).filename().string()));
}

std::shared_ptr<TextureSource> SdlGraphicsDevice::remember(std::shared_ptr<SdlTextureSource> page) {
    forgetDeadPages();
    _pages.push_back(page);
    return page;
}

bool SdlGraphicsDevice::decodeImage(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (const auto bytes = textureFileBytes(path)) {
        // The game's own file: one read, then the pixels go straight into the page's buffer.
        auto file = TextureFile::decode(*bytes);
        if (!file) {
            debugLog("cannot read picture " + path + ": not a whole texture file");
            return false;
        }
        width = file->width;
        height = file->height;
        rgba = std::move(file->rgba);
        return true;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        debugLog("cannot load picture " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        debugLog("cannot convert picture " + path + ": " + SDL_GetError());
        return false;
    }
    width = converted->w;
    height = converted->h;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height));
    const auto* source = static_cast<const std::uint8_t*>(converted->pixels);
    for (int y = 0; y < height; ++y) {
        std::copy_n(source + static_cast<std::ptrdiff_t>(y) * converted->pitch, rowBytes,
                    rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y);
    }
    SDL_FreeSurface(converted);
    return width > 0 && height > 0;
}

void SdlGraphicsDevice::restoreTextures() {
    forgetDeadPages();
    for (const auto& weak : _pages) {
        if (const auto page = weak.lock()) {
            page->upload();
        }
    }
}

std::shared_ptr<TextureSource> SdlGraphicsDevice::resampled(const std::shared_ptr<TextureSource>& page, int width,
                                                            int height) {
    auto* sdlPage = dynamic_cast<SdlTextureSource*>(page.get());
    SDL_Texture* picture = sdlPage != nullptr ? sdlPage->sdlTexture() : nullptr;
    if (picture == nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (width == page->width() && height == page->height())) {
        return page;
    }
    SDL_Texture* target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (target == nullptr) {
        return page;
    }
    SDL_Texture* previousTarget = SDL_GetRenderTarget(_renderer);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(picture, &blend);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Copied as they are, alpha included: the drawing blends the stretched pixels later.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const bool drawn = SDL_SetRenderTarget(_renderer, target) == 0 && SDL_RenderCopy(_renderer, picture, nullptr, nullptr) == 0 &&
                       SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    SDL_SetTextureBlendMode(picture, blend);
    SDL_SetRenderTarget(_renderer, previousTarget);
    SDL_DestroyTexture(target);
    if (!drawn) {
        debugLog("cannot stretch " + page->name() + ": " + SDL_GetError());
        return page;
    }
    auto stretched = createTexture(width, height, std::move(rgba), page->name() + " " + std::to_string(width) + "x" +
                                                                       std::to_string(height));
    if (stretched != nullptr) stretched->setSmoothing(page->smoothing());
    return stretched != nullptr ? stretched : page;
}

std::size_t SdlGraphicsDevice::livePages() {
    forgetDeadPages();
    return _pages.size();
}

void SdlGraphicsDevice::forgetDeadPages() {
    std::erase_if(_pages, [](const std::weak_ptr<SdlTextureSource>& page) { return page.expired(); });
}

}  // namespace engine::sdl
