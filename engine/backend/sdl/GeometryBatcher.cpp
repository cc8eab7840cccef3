#include "engine/backend/sdl/GeometryBatcher.h"

#include "engine/platform/Log.h"

#include <string>

namespace engine::sdl {

GeometryBatcher::GeometryBatcher(SDL_Renderer* renderer) : _renderer(renderer) {
    _vertices.reserve(4 * 512);
    _indices.reserve(6 * 512);
}

void GeometryBatcher::addQuad(SDL_Texture* texture, const std::array<SDL_Vertex, 4>& corners) {
    if (texture != _texture && !_vertices.empty()) {
        flush();
    }
    _texture = texture;
    const int first = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(first + corner);
    }
}

void GeometryBatcher::flush() {
    if (_vertices.empty()) {
        return;
    }
    if (SDL_RenderGeometry(_renderer, _texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size())) != 0) {
        debugLog(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    ++_drawCalls;
    discard();
}

void GeometryBatcher::discard() {
    _vertices.clear();
    _indices.clear();
    _texture = nullptr;
}

}  // namespace engine::sdl
