#pragma once

// A fingerprint of every node under a display object: position, scale, rotation, alpha and
// visibility, in drawing order. Two runs that write the same fingerprints frame by frame drew
// the same scene; `cmp` on the files shows the first frame where they part.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/display/DisplayObjectContainer.h"

namespace daybench {

class NodeTrace {
public:
    void add(const engine::DisplayObject& node) {
        const float values[] = {node.x(), node.y(), node.scaleX(), node.scaleY(), node.rotation(), node.alpha()};
        mix(values, sizeof values);
        const unsigned char visible = node.visible() ? 1 : 0;
        mix(&visible, 1);
        ++_nodes;
        if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&node)) {
            for (std::size_t i = 0; i < container->numChildren(); ++i) add(*container->getChildAt(i));
        }
    }

    /// Writes the frame's line and starts the next frame's fingerprint.
    void endFrame(std::FILE* out, int frame) {
        std::fprintf(out, "%d %zu %016llx\n", frame, _nodes, static_cast<unsigned long long>(_hash));
        _hash = kOffset;
        _nodes = 0;
    }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;

    // FNV-1a over the values' bytes: any bit that differs changes the line.
    void mix(const void* bytes, std::size_t count) {
        const auto* at = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < count; ++i) _hash = (_hash ^ at[i]) * 1099511628211ull;
    }

    std::uint64_t _hash = kOffset;
    std::size_t _nodes = 0;
};

}  // namespace daybench
