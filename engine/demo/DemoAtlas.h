#pragma once

#include "engine/render/GraphicsDevice.h"
#include "engine/texture/TextureAtlas.h"

#include <memory>

namespace demo {

/// Draws the demo's pictures (flower, leaf, heart, star, stripes, a speech bubble, an eight-frame
/// spinner "spin_0000".."spin_0007", button up/down) into one RGBA page and describes them as an
/// atlas, so the demo needs no picture files. Null when the device refuses the page.
[[nodiscard]] std::unique_ptr<engine::TextureAtlas> makeDemoAtlas(engine::GraphicsDevice& device);

}  // namespace demo
