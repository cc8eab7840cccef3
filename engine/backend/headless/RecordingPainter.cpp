#include "engine/backend/headless/RecordingPainter.h"

#include "engine/texture/Texture.h"

#include <algorithm>

namespace engine::headless {

Rectangle DrawRecord::bounds() const {
    float minX = quad.corners[0].x;
    float maxX = minX;
    float minY = quad.corners[0].y;
    float maxY = minY;
    for (const Point& p : quad.corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RecordingPainter::beginFrame(int widthPx, int heightPx, Color clearColor) {
    _draws.clear();
    _clips.clear();
    _maskDepth = 0;
    _width = widthPx;
    _height = heightPx;
    _clearColor = clearColor;
    _balanced = true;
}

void RecordingPainter::drawTexturedQuad(const Texture& texture, const PaintQuad& quad) {
    DrawRecord record;
    record.kind = DrawRecord::Kind::TEXTURED;
    record.textureName = texture.name();
    record.pageName = texture.source() ? texture.source()->name() : std::string();
    record.region = texture.region();
    record.quad = quad;
    if (!_clips.empty()) record.clip = _clips.back();
    record.maskDepth = _maskDepth;
    _draws.push_back(std::move(record));
}

void RecordingPainter::drawColoredQuad(const PaintQuad& quad) {
    DrawRecord record;
    record.quad = quad;
    if (!_clips.empty()) record.clip = _clips.back();
    record.maskDepth = _maskDepth;
    _draws.push_back(std::move(record));
}

void RecordingPainter::pushClipRect(const Rectangle& deviceRect) {
    _clips.push_back(deviceRect);
}

void RecordingPainter::popClipRect() {
    if (_clips.empty()) {
        _balanced = false;
        return;
    }
    _clips.pop_back();
}

void RecordingPainter::pushMask(const Texture&, const PaintQuad&) {
    ++_maskDepth;
}

void RecordingPainter::popMask() {
    if (_maskDepth == 0) {
        _balanced = false;
        return;
    }
    --_maskDepth;
}

void RecordingPainter::endFrame() {
    if (!_clips.empty() || _maskDepth != 0) {
        _balanced = false;
    }
    ++_framesPainted;
}

std::vector<DrawRecord> RecordingPainter::drawsOf(const std::string& textureName) const {
    std::vector<DrawRecord> found;
    std::copy_if(_draws.begin(), _draws.end(), std::back_inserter(found),
                 [&textureName](const DrawRecord& r) { return r.textureName == textureName; });
    return found;
}

}  // namespace engine::headless
