#pragma once

#include "engine/backend/sdl/GeometryBatcher.h"
#include "engine/render/Painter.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

namespace engine::sdl {

class SdlTextureSource;

/// The painter of the SDL backend. Consecutive quads of one page go out in one
/// SDL_RenderGeometry call; the batch is flushed on a page change, a clip or mask change and at
/// the end of the frame. Clips use SDL_RenderSetClipRect in device pixels.
///
/// Alpha masks: the masked drawing goes into an offscreen target the size of the output; at
/// `popMask` its pixels are multiplied by the mask's alpha and the result is laid over what was
/// beneath, restricted to the mask quad's bounding box. Renderers with custom blend modes do the
/// multiply on the GPU; the software renderer does it on the CPU over that box only.
///
/// Colour transforms: multipliers become the vertex colour (capped at 1); positive offsets (a
/// tint towards a colour) are added by a second, additive draw of the page's white silhouette.
/// Negative offsets are not drawn.
class SdlPainter final : public Painter {
public:
    /// `renderer` is borrowed and must outlive the painter.
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    void beginFrame(int widthPx, int heightPx, Color clearColor) override;
    void drawTexturedQuad(const Texture& texture, const PaintQuad& quad) override;
    void drawColoredQuad(const PaintQuad& quad) override;
    void pushClipRect(const Rectangle& deviceRect) override;
    void popClipRect() override;
    void pushMask(const Texture& mask, const PaintQuad& maskQuad) override;
    void popMask() override;
    void endFrame() override;

    /// Saves the next finished frame (the whole output, before it is presented) as a PNG file.
    void requestScreenshot(std::string path) { _screenshots.push_back(std::move(path)); }
    /// The screenshots that could not be written since the last call (each also logged).
    [[nodiscard]] std::vector<std::string> takeFailedScreenshots() { return std::exchange(_failedScreenshots, {}); }

    /// Drops the offscreen mask targets; call after SDL reports lost render targets or device.
    void releaseTargets();

    /// Geometry calls so far (for tests and benchmarks).
    [[nodiscard]] const GeometryBatcher& batcher() const { return _batcher; }
    [[nodiscard]] GeometryBatcher& batcher() { return _batcher; }

    /// Whether masks are composed on the GPU (custom blend modes) rather than on the CPU.
    [[nodiscard]] bool gpuMasks() const { return _gpuMasks; }

    /// Writes the current output to a PNG file; false on failure (logged).
    bool saveOutput(const std::string& path) const;

private:
    struct MaskLayer {
        SDL_Texture* target = nullptr;
        SDL_Texture* previousTarget = nullptr;
        SdlTextureSource* maskPage = nullptr;
        SDL_Texture* maskTexture = nullptr;
        PaintQuad maskQuad;
        std::array<Point, 4> maskUvs{};
        SDL_Rect box{};
    };

    [[nodiscard]] static SDL_Vertex vertex(Point position, Point uv, SDL_Color color);
    void addQuad(SDL_Texture* texture, const PaintQuad& quad, SDL_Color color);
    void applyClip();
    [[nodiscard]] SDL_Texture* acquireTarget();
    void composeOnGpu(const MaskLayer& layer);
    void composeOnCpu(const MaskLayer& layer);

    SDL_Renderer* _renderer;
    GeometryBatcher _batcher;
    int _width = 0;
    int _height = 0;
    std::vector<Rectangle> _clips;
    std::vector<MaskLayer> _masks;
    std::vector<SDL_Texture*> _freeTargets;
    std::vector<std::string> _screenshots;
    std::vector<std::string> _failedScreenshots;
    SDL_Texture* _scratch = nullptr;  // upload area for masks composed on the CPU
    int _scratchWidth = 0;
    int _scratchHeight = 0;
    bool _gpuMasks = false;
    SDL_BlendMode _multiplyByAlpha = SDL_BLENDMODE_INVALID;
    SDL_BlendMode _premultipliedOver = SDL_BLENDMODE_INVALID;
};

}  // namespace engine::sdl
