#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::skeleton {

/// The outcome of reading outside data: the value, or the reason it was refused.
template <class T>
struct [[nodiscard]] Parsed {
    std::optional<T> value;
    std::string error;  ///< empty on success

    explicit operator bool() const { return value.has_value(); }
};

/// Reads skeleton data in the DragonBones 5 JSON subset. Never throws. Structural faults (not
/// JSON, wrong member types, no armature, a bone whose parent does not exist, a slot without a
/// bone, a nested armature that the data lacks, out-of-range numbers) refuse the whole text;
/// animation timelines and skin entries that name an unknown bone or slot are skipped with a
/// debug line.
Parsed<SkeletonData> parseSkeletonJson(std::string_view text);

/// Reads a texture-atlas description in JSON (`SubTexture` records). Never throws.
Parsed<TextureAtlasData> parseTextureAtlasJson(std::string_view text);

}  // namespace engine::skeleton
