#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <vector>

namespace engine::sdl {

/// Gathers consecutive quads that share one texture and submits them to the renderer in a single
/// SDL_RenderGeometry call. The batch is flushed when the texture changes or when `flush()` is
/// called (the painter does so before a clip or mask change and at the end of a frame).
class GeometryBatcher {
public:
    /// `renderer` is borrowed and must outlive the batcher.
    explicit GeometryBatcher(SDL_Renderer* renderer);

    /// Queues one quad. `texture` may be null for a plain coloured quad; it is borrowed and must stay
    /// alive until the next flush. Corners go round the quad: 0-1-2 and 0-2-3 are its two triangles.
    void addQuad(SDL_Texture* texture, const std::array<SDL_Vertex, 4>& corners);

    /// Submits whatever is queued. Does nothing when the batch is empty.
    void flush();

    /// Geometry calls made since construction.
    [[nodiscard]] std::size_t drawCalls() const { return _drawCalls; }

    /// Quads waiting in the current batch.
    [[nodiscard]] std::size_t pendingQuads() const { return _vertices.size() / 4; }

    /// Drops the queued quads without drawing them (for instance when the renderer was lost).
    void discard();

private:
    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::size_t _drawCalls = 0;
};

}  // namespace engine::sdl
