#include "engine/skeleton/Factory.h"

#include "engine/display/Image.h"
#include "engine/platform/Log.h"
#include "engine/platform/MissingNames.h"
#include "engine/skeleton/SkeletonParser.h"

namespace engine::skeleton {

namespace {

// Nested armatures deeper than this, and displays beyond this many in one build, are left out:
// data that shows an armature inside itself, or fans out wide at every level, must not exhaust
// memory. The characters use a few levels and a few hundred displays.
constexpr int kMaxNestingDepth = 8;
constexpr int kMaxDisplaysPerBuild = 20000;

}  // namespace

struct Factory::Build {
    std::shared_ptr<const SkeletonData> data;
    std::string dataName;
    int displaysLeft = kMaxDisplaysPerBuild;
};

LoadResult Factory::parseSkeletonData(std::string_view json, std::string name) {
    auto parsed = parseSkeletonJson(json);
    if (!parsed) return {parsed.error};
    if (name.empty()) name = parsed.value->name;
    _skeletons[name] = std::make_shared<const SkeletonData>(std::move(*parsed.value));
    return {};
}

LoadResult Factory::parseTextureAtlasData(std::string_view json, std::shared_ptr<TextureSource> page, std::string name) {
    if (!page) return {"texture atlas: no texture page"};
    auto parsed = parseTextureAtlasJson(json);
    if (!parsed) return {parsed.error};
    if (name.empty()) name = parsed.value->name;
    Atlas atlas;
    for (const AtlasRegionData& region : parsed.value->regions) {
        // A rotated region lies turned in the page, so its stored extent is height × width.
        const int extentX = region.rotated ? region.height : region.width;
        const int extentY = region.rotated ? region.width : region.height;
        if (region.x + extentX > page->width() || region.y + extentY > page->height()) {
            debugLog("texture atlas '" + name + "': region '" + region.name + "' reaches outside the page, skipped");
            continue;
        }
        std::optional<Rectangle> frame;
        if (region.frameWidth > 0 && region.frameHeight > 0) {
            frame = Rectangle{static_cast<float>(region.frameX), static_cast<float>(region.frameY),
                              static_cast<float>(region.frameWidth), static_cast<float>(region.frameHeight)};
        }
        const Rectangle area{static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.width),
                             static_cast<float>(region.height)};
        atlas.emplace(region.name, std::make_shared<Texture>(page, area, frame, region.rotated, region.name));
    }
    _atlases[name] = std::move(atlas);
    return {};
}

const SkeletonData* Factory::skeletonData(std::string_view name) const {
    const auto found = _skeletons.find(name);
    return found == _skeletons.end() ? nullptr : found->second.get();
}

std::shared_ptr<Texture> Factory::getTexture(std::string_view textureName, std::string_view atlasName) const {
    if (const auto atlas = _atlases.find(atlasName); atlas != _atlases.end()) {
        if (const auto texture = atlas->second.find(textureName); texture != atlas->second.end()) return texture->second;
    }
    for (const auto& [name, atlas] : _atlases) {
        if (const auto texture = atlas.find(textureName); texture != atlas.end()) return texture->second;
    }
    return nullptr;
}

std::unique_ptr<Armature> Factory::buildArmature(std::string_view armatureName, std::string_view dataName) const {
    for (const auto& [name, data] : _skeletons) {
        if (!dataName.empty() && name != dataName) continue;
        if (const ArmatureData* armature = data->findArmature(armatureName)) {
            Build context{data, name};
            return build(context, *armature, 0);
        }
    }
    reportMissingName(NameKind::Armature, armatureName,
                      dataName.empty() ? std::string("the skeleton factory") : "skeleton data '" + std::string(dataName) + "'");
    return nullptr;
}

std::unique_ptr<Armature> Factory::build(Build& context, const ArmatureData& data, int depth) const {
    auto armature = std::make_unique<Armature>(context.data, data);
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        Slot& slot = *armature->slots()[i];
        for (const DisplayData& display : data.slotDisplays[i]) {
            if (display.type != DisplayType::Empty && context.displaysLeft-- <= 0) {
                if (context.displaysLeft == -1) debugLog("skeleton: armature '" + data.name + "' has too many displays; the rest are left out");
                slot.addDisplay(display, nullptr, nullptr);
            } else if (display.type == DisplayType::Image) {
                auto texture = getTexture(display.path, context.dataName);
                if (!texture) {
                    reportMissingName(NameKind::Texture, display.path, "the atlases of armature '" + data.name + "'");
                    slot.addDisplay(display, nullptr, nullptr);
                    continue;
                }
                auto image = std::make_unique<Image>(texture);
                image->setPivot(static_cast<float>(display.pivotX) * texture->width(), static_cast<float>(display.pivotY) * texture->height());
                slot.addDisplay(display, std::move(image), nullptr);
            } else if (display.type == DisplayType::Armature) {
                const ArmatureData* nested = context.data->findArmature(display.path);
                if (nested == nullptr || depth >= kMaxNestingDepth) {
                    debugLog("skeleton: armature '" + data.name + "' cannot nest '" + display.path + "' here; left out");
                    slot.addDisplay(display, nullptr, nullptr);
                    continue;
                }
                std::unique_ptr<Armature> child = build(context, *nested, depth + 1);
                Armature* raw = child.get();
                slot.addDisplay(display, std::move(child), raw);
                armature->adopt(*raw);
            } else {
                slot.addDisplay(display, nullptr, nullptr);
            }
        }
    }
    if (!data.defaultAnimation.empty()) armature->animation().play(data.defaultAnimation);
    armature->advanceTime(0.0);
    return armature;
}

}  // namespace engine::skeleton
