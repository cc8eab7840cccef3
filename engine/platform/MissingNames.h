#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What kind of name a lookup did not find.
enum class NameKind { Texture, TexturePrefix, Atlas, Armature, Animation, Bone, Slot, Sound };

/// The word for a kind in log lines: "texture", "clip prefix", "atlas", "armature",
/// "animation", "bone", "slot", "sound".
[[nodiscard]] std::string_view nameKindText(NameKind kind);

/// One lookup that found nothing.
struct MissingName {
    NameKind kind;
    std::string name;
    std::string where;  ///< the atlas, armature or sound set searched; may be empty

    friend bool operator==(const MissingName&, const MissingName&) = default;
};

/// Called by the engine's lookups by name when they come back empty (a texture or clip prefix
/// of an atlas or the asset manager, an armature, animation, bone or slot of a skeleton, a
/// sound): writes one line naming it to the debug log ("missing texture 'logo' in atlas
/// 'title'") and records it. The quiet probes (`TextureAtlas::findTexture`,
/// `Animation::hasAnimation`, `Audio::hasSound`, `ArmatureData::findBone`) report nothing.
void reportMissingName(NameKind kind, std::string_view name, std::string_view where = {});

/// The misses recorded since the start or the last `clearMissingNames`, oldest first (the
/// first 1000; `missingNameCount` counts them all). For tests that build everything a program
/// names and expect no miss.
[[nodiscard]] std::vector<MissingName> missingNames();
[[nodiscard]] std::size_t missingNameCount();
void clearMissingNames();

}  // namespace engine
