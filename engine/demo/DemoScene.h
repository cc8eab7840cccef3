#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/skeleton/Factory.h"
#include "engine/skeleton/WorldClock.h"
#include "engine/texture/TextureAtlas.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class TextField;
}

namespace demo {

/// One scene using every kind of display object: quads, atlas images, a clip, a button, Korean
/// and English text (wrapped and shrunk to fit), a clipped container, a masked bubble, one
/// square per ease, a tint tween and the conformance dragon skeleton. Built on the loop's stage;
/// lives no longer than the loop.
class DemoScene {
public:
    /// `fontName` is a font registered with the loop's font engine; `dragonDir` holds
    /// Dragon_1_ske.json, Dragon_1_tex.json and Dragon_1_tex.png (the dragon is left out,
    /// with a debug line, when they cannot be read).
    DemoScene(engine::FrameLoop& loop, engine::GraphicsDevice& device, std::string fontName,
              const std::filesystem::path& dragonDir);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    /// Presses of the demo button so far.
    [[nodiscard]] int presses() const { return _presses; }

private:
    engine::TextField* caption(float x, float y, float width, const std::string& text, float size = 11.0f);
    void addShapes();
    void addClipAndButton();
    void addTexts();
    void addClipRectAndMask();
    void addEases();
    void addDragon(engine::GraphicsDevice& device, const std::filesystem::path& dragonDir);

    engine::FrameLoop& _loop;
    std::string _fontName;
    std::unique_ptr<engine::TextureAtlas> _atlas;
    engine::skeleton::Factory _factory;
    engine::skeleton::WorldClock _clock;
    engine::TextField* _pressLabel = nullptr;
    int _presses = 0;
};

}  // namespace demo
