#pragma once

#include "engine/render/Painter.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::headless {

/// One recorded draw call.
struct DrawRecord {
    enum class Kind { TEXTURED, COLORED };
    Kind kind = Kind::COLORED;
    std::string textureName;  ///< the texture's name (empty for coloured quads)
    std::string pageName;     ///< the texture page's name
    Rectangle region;         ///< the texture's region in its page
    PaintQuad quad;
    std::optional<Rectangle> clip;  ///< the clip in force, device pixels
    int maskDepth = 0;              ///< how many masks are in force

    /// The axis-aligned device bounds of the quad's corners.
    [[nodiscard]] Rectangle bounds() const;
};

/// A painter that records the draw calls of the last frame for tests to inspect.
class RecordingPainter final : public Painter {
public:
    void beginFrame(int widthPx, int heightPx, Color clearColor) override;
    void drawTexturedQuad(const Texture& texture, const PaintQuad& quad) override;
    void drawColoredQuad(const PaintQuad& quad) override;
    void pushClipRect(const Rectangle& deviceRect) override;
    void popClipRect() override;
    void pushMask(const Texture& mask, const PaintQuad& maskQuad) override;
    void popMask() override;
    void endFrame() override;

    /// The draws of the frame in progress or the last finished one.
    [[nodiscard]] const std::vector<DrawRecord>& draws() const { return _draws; }
    /// Draws of one texture by name.
    [[nodiscard]] std::vector<DrawRecord> drawsOf(const std::string& textureName) const;
    [[nodiscard]] int framesPainted() const { return _framesPainted; }
    [[nodiscard]] int frameWidth() const { return _width; }
    [[nodiscard]] int frameHeight() const { return _height; }
    [[nodiscard]] Color clearColor() const { return _clearColor; }
    /// True when every push of the last frame had its pop.
    [[nodiscard]] bool balanced() const { return _balanced; }

private:
    std::vector<DrawRecord> _draws;
    std::vector<Rectangle> _clips;
    int _maskDepth = 0;
    int _framesPainted = 0;
    int _width = 0;
    int _height = 0;
    Color _clearColor = 0;
    bool _balanced = true;
};

}  // namespace engine::headless
