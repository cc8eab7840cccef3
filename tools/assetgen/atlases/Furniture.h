#pragma once

// The shop's furniture, tools and room, each at one of the four upgrade looks (0..3).
#include <string>

#include "core/Canvas.h"

namespace assetgen::art {

/// A floor object the upgrades change: its texture name, frame size and how many looks it has.
struct FloorPiece {
    const char* texture;
    int width, height;
    int looks;
    /// Where it hangs from; top-left when false (decorations stand at their top-left corner).
    bool centred;
    double pivotX, pivotY;
    void (*draw)(const Canvas&, int look);
};

/// Every furniture and tool texture of the floor, in a fixed order.
const FloorPiece* floorPieces(size_t& count);
const FloorPiece& floorPiece(const std::string& texture);

/// The empty shop room (walls, floor boards, door) at a floor look, 800 × 480.
void room(const Canvas& c, int look);
/// The furnished shop as the game lays it out, at a look, for the title and how-to pictures.
void furnishedShop(const Canvas& c, int look);

}  // namespace assetgen::art
