#include "engine/render/FontEngine.h"

#include "engine/core/Utf8.h"

#include <vector>

namespace engine {

std::size_t FontEngine::fittingBytes(std::string_view utf8, float maxWidth, const FontStyle& style) {
    std::vector<std::size_t> ends;  // the byte end of every whole character
    for (std::size_t at = 0; at < utf8.size();) {
        at += utf8::sequenceLength(utf8, at);
        ends.push_back(at);
    }
    // The longest run of whole characters that fits, widths growing with the run.
    std::size_t fit = 0;
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measureWidth(utf8.substr(0, ends[middle - 1]), style) <= maxWidth) {
            fit = ends[middle - 1];
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return fit;
}

}  // namespace engine
