#pragma once

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/texture/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::skeleton {

/// Whether outside data was taken; `error` tells why not.
struct [[nodiscard]] LoadResult {
    std::string error;

    [[nodiscard]] bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// Keeps skeleton data and texture atlases by name and builds armatures from them.
class Factory {
public:
    /// Reads DragonBones JSON skeleton data and keeps it under `name` (the data's own name
    /// when empty), replacing what was there. Armatures built earlier keep their data.
    LoadResult parseSkeletonData(std::string_view json, std::string name = {});
    /// Reads a texture-atlas JSON description of `page` and keeps its pictures under `name`
    /// (the atlas's own name when empty). Regions reaching outside the page are skipped.
    LoadResult parseTextureAtlasData(std::string_view json, std::shared_ptr<TextureSource> page, std::string name = {});

    [[nodiscard]] const SkeletonData* skeletonData(std::string_view name) const;
    /// The picture `textureName` of the atlas `atlasName`, or of the first atlas that has it
    /// when `atlasName` is empty or lacks it; null when none has it.
    [[nodiscard]] std::shared_ptr<Texture> getTexture(std::string_view textureName, std::string_view atlasName = {}) const;

    /// Builds the armature `armatureName` of the data `dataName` (or of the first data that
    /// has it when empty), with its nested armatures, and starts its default animation.
    /// Images take their pictures from the atlas of the same name as the data, else from any
    /// atlas. Returns null, with a debug line, when no data has the armature.
    [[nodiscard]] std::unique_ptr<Armature> buildArmature(std::string_view armatureName, std::string_view dataName = {}) const;

private:
    using Atlas = std::map<std::string, std::shared_ptr<Texture>, std::less<>>;
    struct Build;

    std::unique_ptr<Armature> build(Build& build, const ArmatureData& armature, int depth) const;

    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> _skeletons;
    std::map<std::string, Atlas, std::less<>> _atlases;
};

}  // namespace engine::skeleton
