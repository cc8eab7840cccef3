#include "engine/backend/sdl/SdlPainter.h"

#include "engine/backend/sdl/SdlGraphicsDevice.h"
#include "engine/platform/Log.h"
#include "engine/texture/Texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L)); }

SdlTextureSource* sdlPage(const Texture& texture) {
    return dynamic_cast<SdlTextureSource*>(texture.source().get());
}

SDL_Rect roundedRect(const Rectangle& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    return SDL_Rect{left, top, std::max(0, static_cast<int>(std::lround(r.right())) - left),
                    std::max(0, static_cast<int>(std::lround(r.bottom())) - top)};
}

bool supportsBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
    SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe == nullptr) {
        return false;
    }
    const bool supported = SDL_SetTextureBlendMode(probe, mode) == 0;
    SDL_DestroyTexture(probe);
    return supported;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : _renderer(renderer), _batcher(renderer) {
    _multiplyByAlpha = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                                  SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    _premultipliedOver =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    _gpuMasks = supportsBlendMode(renderer, _multiplyByAlpha) && supportsBlendMode(renderer, _premultipliedOver);
}

SdlPainter::~SdlPainter() {
    _batcher.discard();
    releaseTargets();
    if (_scratch != nullptr) {
        SDL_DestroyTexture(_scratch);
    }
}

SDL_Vertex SdlPainter::vertex(Point position, Point uv, SDL_Color color) {
    return SDL_Vertex{SDL_FPoint{position.x, position.y}, color, SDL_FPoint{uv.x, uv.y}};
}

void SdlPainter::addQuad(SDL_Texture* texture, const PaintQuad& quad, SDL_Color color) {
    // The painter's corners run TL, TR, BL, BR; the batcher's go round the quad.
    _batcher.addQuad(texture, {vertex(quad.corners[0], quad.uvs[0], color), vertex(quad.corners[1], quad.uvs[1], color),
                               vertex(quad.corners[3], quad.uvs[3], color), vertex(quad.corners[2], quad.uvs[2], color)});
}

void SdlPainter::beginFrame(int widthPx, int heightPx, Color clearColor) {
    _batcher.discard();
    while (!_masks.empty()) {  // a frame that ended unbalanced must not leak into this one
        _freeTargets.push_back(_masks.back().target);
        _masks.pop_back();
    }
    _clips.clear();
    int outputWidth = widthPx;
    int outputHeight = heightPx;
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    if (outputWidth != _width || outputHeight != _height) {
        releaseTargets();
        _width = outputWidth;
        _height = outputHeight;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, redOf(clearColor), greenOf(clearColor), blueOf(clearColor), 255);
    SDL_RenderClear(_renderer);
}

void SdlPainter::drawTexturedQuad(const Texture& texture, const PaintQuad& quad) {
    SdlTextureSource* page = sdlPage(texture);
    SDL_Texture* sdlTexture = page == nullptr ? nullptr : page->sdlTexture();
    if (sdlTexture == nullptr) {
        return;
    }
    const ColorTransform& transform = quad.colorTransform;
    const Uint8 alpha = channel(quad.alpha * transform.alphaMultiplier * 255.0f);
    addQuad(sdlTexture, quad,
            SDL_Color{channel(static_cast<float>(redOf(quad.color)) * transform.redMultiplier),
                      channel(static_cast<float>(greenOf(quad.color)) * transform.greenMultiplier),
                      channel(static_cast<float>(blueOf(quad.color)) * transform.blueMultiplier), alpha});
    if (transform.redOffset > 0.5f || transform.greenOffset > 0.5f || transform.blueOffset > 0.5f) {
        if (SDL_Texture* silhouette = page->silhouetteTexture()) {
            addQuad(silhouette, quad,
                    SDL_Color{channel(transform.redOffset), channel(transform.greenOffset),
                              channel(transform.blueOffset), alpha});
        }
    }
}

void SdlPainter::drawColoredQuad(const PaintQuad& quad) {
    const Color fill = quad.colorTransform.apply(quad.color);
    addQuad(nullptr, quad,
            SDL_Color{redOf(fill), greenOf(fill), blueOf(fill),
                      channel(quad.alpha * quad.colorTransform.alphaMultiplier * 255.0f)});
}

void SdlPainter::pushClipRect(const Rectangle& deviceRect) {
    _batcher.flush();
    _clips.push_back(deviceRect);
    applyClip();
}

void SdlPainter::popClipRect() {
    _batcher.flush();
    if (!_clips.empty()) {
        _clips.pop_back();
    }
    applyClip();
}

void SdlPainter::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect clip = roundedRect(_clips.back());
    SDL_RenderSetClipRect(_renderer, &clip);
}

SDL_Texture* SdlPainter::acquireTarget() {
    if (!_freeTargets.empty()) {
        SDL_Texture* target = _freeTargets.back();
        _freeTargets.pop_back();
        return target;
    }
    SDL_Texture* target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _width, _height);
    if (target == nullptr) {
        debugLog(std::string("cannot create a mask target: ") + SDL_GetError());
    }
    return target;
}

void SdlPainter::pushMask(const Texture& mask, const PaintQuad& maskQuad) {
    _batcher.flush();
    MaskLayer layer;
    layer.maskPage = sdlPage(mask);
    layer.maskTexture = layer.maskPage == nullptr ? nullptr : layer.maskPage->sdlTexture();
    layer.maskQuad = maskQuad;
    layer.maskUvs = maskQuad.uvs;
    Rectangle bounds{maskQuad.corners[0].x, maskQuad.corners[0].y, 0, 0};
    for (const Point& corner : maskQuad.corners) {
        bounds = bounds.united(Rectangle{corner.x, corner.y, 0.001f, 0.001f});
    }
    Rectangle visible = bounds.intersection(Rectangle{0, 0, static_cast<float>(_width), static_cast<float>(_height)});
    if (!_clips.empty()) {
        visible = visible.intersection(_clips.back());
    }
    layer.box = roundedRect(visible);
    layer.previousTarget = SDL_GetRenderTarget(_renderer);
    // Without a usable mask or box the masked drawing still goes to a target and is dropped,
    // which hides it, as a fully transparent mask would.
    layer.target = acquireTarget();
    if (layer.target != nullptr) {
        SDL_SetRenderTarget(_renderer, layer.target);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
        SDL_RenderClear(_renderer);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        applyClip();
    }
    _masks.push_back(layer);
}

void SdlPainter::popMask() {
    _batcher.flush();
    if (_masks.empty()) {
        return;
    }
    const MaskLayer layer = _masks.back();
    _masks.pop_back();
    if (layer.target == nullptr) {
        return;
    }
    if (layer.maskTexture != nullptr && layer.box.w > 0 && layer.box.h > 0) {
        if (_gpuMasks) {
            composeOnGpu(layer);
        } else {
            composeOnCpu(layer);
        }
    }
    SDL_SetRenderTarget(_renderer, layer.previousTarget);
    applyClip();
    _freeTargets.push_back(layer.target);
}

void SdlPainter::composeOnGpu(const MaskLayer& layer) {
    // Multiply the offscreen drawing by the mask's alpha inside the box...
    SDL_SetRenderTarget(_renderer, layer.target);
    SDL_RenderSetClipRect(_renderer, &layer.box);
    SDL_SetTextureBlendMode(layer.maskTexture, _multiplyByAlpha);
    addQuad(layer.maskTexture, layer.maskQuad, SDL_Color{255, 255, 255, 255});
    _batcher.flush();
    SDL_SetTextureBlendMode(layer.maskTexture, SDL_BLENDMODE_BLEND);

    // ...and lay the box over the enclosing target; the offscreen colours are premultiplied.
    SDL_SetRenderTarget(_renderer, layer.previousTarget);
    applyClip();
    SDL_SetTextureBlendMode(layer.target, _premultipliedOver);
    const SDL_FRect box{static_cast<float>(layer.box.x), static_cast<float>(layer.box.y),
                        static_cast<float>(layer.box.w), static_cast<float>(layer.box.h)};
    SDL_RenderCopyF(_renderer, layer.target, &layer.box, &box);
}

void SdlPainter::composeOnCpu(const MaskLayer& layer) {
    const int boxWidth = layer.box.w;
    const int boxHeight = layer.box.h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(boxWidth) * static_cast<std::size_t>(boxHeight) * 4);
    SDL_SetRenderTarget(_renderer, layer.target);
    if (SDL_RenderReadPixels(_renderer, &layer.box, SDL_PIXELFORMAT_RGBA32, pixels.data(), boxWidth * 4) != 0) {
        debugLog(std::string("mask read-back failed: ") + SDL_GetError());
        return;
    }

    // Map each pixel centre into the mask quad (corners TL, TR, BL span it) and from there into the page.
    const std::array<Point, 4>& c = layer.maskQuad.corners;
    const float ux = c[1].x - c[0].x;
    const float uy = c[1].y - c[0].y;
    const float vx = c[2].x - c[0].x;
    const float vy = c[2].y - c[0].y;
    const float determinant = ux * vy - uy * vx;
    if (std::fabs(determinant) < 1e-6f) {
        return;
    }
    const std::array<Point, 4>& uv = layer.maskUvs;
    const float pageWidth = static_cast<float>(layer.maskPage->width());
    const float pageHeight = static_cast<float>(layer.maskPage->height());
    for (int y = 0; y < boxHeight; ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(boxWidth) +
                                       static_cast<std::size_t>(x)) * 4];
            const float px = static_cast<float>(layer.box.x + x) + 0.5f - c[0].x;
            const float py = static_cast<float>(layer.box.y + y) + 0.5f - c[0].y;
            const float s = (px * vy - py * vx) / determinant;
            const float t = (ux * py - uy * px) / determinant;
            int maskAlpha = 0;
            if (s >= 0.0f && s < 1.0f && t >= 0.0f && t < 1.0f) {
                const float pageU = uv[0].x + s * (uv[1].x - uv[0].x) + t * (uv[2].x - uv[0].x);
                const float pageV = uv[0].y + s * (uv[1].y - uv[0].y) + t * (uv[2].y - uv[0].y);
                maskAlpha = layer.maskPage
                                ->alphaAt(static_cast<int>(std::floor(pageU * pageWidth)),
                                          static_cast<int>(std::floor(pageV * pageHeight)))
                                .value_or(0);
            }
            // The offscreen colours are premultiplied; the software renderer blends straight colours.
            const int alpha = p[3];
            if (alpha == 0 || maskAlpha == 0) {
                std::memset(p, 0, 4);
                continue;
            }
            for (int k = 0; k < 3; ++k) {
                p[k] = static_cast<std::uint8_t>(std::min(255, p[k] * 255 / alpha));
            }
            p[3] = static_cast<std::uint8_t>(alpha * maskAlpha / 255);
        }
    }

    if (_scratch == nullptr || _scratchWidth < boxWidth || _scratchHeight < boxHeight) {
        if (_scratch != nullptr) {
            SDL_DestroyTexture(_scratch);
        }
        _scratchWidth = std::max(boxWidth, _scratchWidth);
        _scratchHeight = std::max(boxHeight, _scratchHeight);
        _scratch = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, _scratchWidth,
                                     _scratchHeight);
        if (_scratch == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(_scratch, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect region{0, 0, boxWidth, boxHeight};
    SDL_UpdateTexture(_scratch, &region, pixels.data(), boxWidth * 4);
    SDL_SetRenderTarget(_renderer, layer.previousTarget);
    applyClip();
    SDL_RenderCopy(_renderer, _scratch, &region, &layer.box);
}

void SdlPainter::endFrame() {
    _batcher.flush();
    while (!_masks.empty()) {
        popMask();
    }
    _clips.clear();
    applyClip();
    for (const std::string& path : _screenshots) {
        if (!saveOutput(path)) _failedScreenshots.push_back(path);
    }
    _screenshots.clear();
    SDL_RenderPresent(_renderer);
}

bool SdlPainter::saveOutput(const std::string& path) const {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        debugLog("screenshot " + path + ": no output");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    bool saved = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (saved) {
        saved = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!saved) {
        debugLog("screenshot " + path + " failed: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

void SdlPainter::releaseTargets() {
    for (SDL_Texture* target : _freeTargets) {
        if (target != nullptr) {
            SDL_DestroyTexture(target);
        }
    }
    _freeTargets.clear();
    for (MaskLayer& layer : _masks) {
        if (layer.target != nullptr) {
            SDL_DestroyTexture(layer.target);
            layer.target = nullptr;
        }
    }
}

}  // namespace engine::sdl
