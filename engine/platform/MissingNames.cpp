#include "engine/platform/MissingNames.h"

#include "engine/platform/Log.h"

#include <mutex>

namespace engine {
namespace {

constexpr std::size_t kKeptMisses = 1000;

struct Record {
    std::mutex mutex;
    std::vector<MissingName> kept;
    std::size_t count = 0;
};

Record& record() {
    static Record r;
    return r;
}

}  // namespace

std::string_view nameKindText(NameKind kind) {
    switch (kind) {
        case NameKind::Texture: return "texture";
        case NameKind::TexturePrefix: return "clip prefix";
        case NameKind::Atlas: return "atlas";
        case NameKind::Armature: return "armature";
        case NameKind::Animation: return "animation";
        case NameKind::Bone: return "bone";
        case NameKind::Slot: return "slot";
        case NameKind::Sound: return "sound";
    }
    return "name";
}

void reportMissingName(NameKind kind, std::string_view name, std::string_view where) {
    std::string line = "missing " + std::string(nameKindText(kind)) + " '" + std::string(name) + "'";
    if (!where.empty()) line += " in " + std::string(where);
    {
        Record& r = record();
        const std::lock_guard lock(r.mutex);
        ++r.count;
        if (r.kept.size() < kKeptMisses) r.kept.push_back({kind, std::string(name), std::string(where)});
    }
    debugLog(line);
}

std::vector<MissingName> missingNames() {
    Record& r = record();
    const std::lock_guard lock(r.mutex);
    return r.kept;
}

std::size_t missingNameCount() {
    Record& r = record();
    const std::lock_guard lock(r.mutex);
    return r.count;
}

void clearMissingNames() {
    Record& r = record();
    const std::lock_guard lock(r.mutex);
    r.kept.clear();
    r.count = 0;
}

}  // namespace engine
