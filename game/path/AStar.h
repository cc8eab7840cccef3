#pragma once

#include <array>
#include <optional>
#include <vector>

namespace petalia {

/// One cell of the walk grid: column `gx` (0 at the left), row `gy` (0 at the top).
struct GridCell {
    int gx = 0;
    int gy = 0;

    friend bool operator==(const GridCell&, const GridCell&) = default;
};

using GridPath = std::vector<GridCell>;
/// Rows of cells; 0 is walkable, anything else blocks.
using WalkGrid = std::vector<std::vector<int>>;

/// One search node per cell reached.
struct ANode {
    double degree = 0;        // cost of the best known route from the root (the destination)
    double distance = 0;      // estimate of the rest of the way to the walker's cell
    double value_factor = 0;  // ordering key: distance + degree
    int gx = 0;
    int gy = 0;
    ANode* prev_node = nullptr;
    ANode* next_node = nullptr;  // next node of the open or closed list that holds this one
    std::array<ANode*, 8> direct{};
};

/// Best-first search over the 8-neighbour walk grid, from the destination back towards the
/// walker, so that the parent links read as the path in walking order. Corners are never cut.
class AStar {
public:
    static constexpr int DIR_LEFT = 0;
    static constexpr int DIR_LEFTUP = 1;
    static constexpr int DIR_UP = 2;
    static constexpr int DIR_RIGHTUP = 3;
    static constexpr int DIR_RIGHT = 4;
    static constexpr int DIR_RIGHTDOWN = 5;
    static constexpr int DIR_DOWN = 6;
    static constexpr int DIR_LEFTDOWN = 7;
    static constexpr int FINDPATH_LIMIT = 1000;

    AStar();

    void setMap(WalkGrid map);
    [[nodiscard]] const WalkGrid& map() const { return MAP; }

    /// The cells from (sx, sy) to (dx, dy), both included. Empty when the walker's cell cannot
    /// be reached; nullopt without a grid or when the destination cannot be left at all; after
    /// FINDPATH_LIMIT expansions, the chain of the last expanded node (it ends at the
    /// destination but does not start at the walker).
    [[nodiscard]] std::optional<GridPath> findPath(int sx, int sy, int dx, int dy);

    /// Cells in the last path handed out; 0 after a failed search.
    [[nodiscard]] int bestPathCnt() const { return _bestPathCnt; }
    /// Expansions made by the last search.
    [[nodiscard]] int expansions() const { return _expansions; }

    [[nodiscard]] bool isAvailableGrid(int x, int y) const;

private:
    void initAStar();
    ANode* newNode(int gx, int gy);
    [[nodiscard]] ANode* isOpen(int x, int y) const;
    [[nodiscard]] ANode* isClose(int x, int y) const;
    bool makeChild(ANode* node, int goalX, int goalY);
    void extendChildNode(ANode* node, int x, int y, int goalX, int goalY, int dir);
    void insertNode(ANode* node);
    void makeSort(ANode* node);
    void pushIntoStack(ANode* node);
    ANode* popFromStack();
    [[nodiscard]] GridPath getBestPath(const ANode* node);
    [[nodiscard]] int cellIndex(int x, int y) const { return y * _width + x; }

    WalkGrid MAP;
    bool _hasMap = false;
    int _width = 0;
    int _height = 0;
    ANode* OPEN = nullptr;
    ANode* CLOSE = nullptr;
    std::vector<ANode*> STACK;
    int _bestPathCnt = 0;
    int _expansions = 0;

    // Nodes live in a pool sized to the grid; a cell gets at most one node per search, and its
    // list membership is kept per cell so that the open and closed tests need no list walk.
    std::vector<ANode> _pool;
    std::size_t _used = 0;
    enum class Where : unsigned char { NONE, OPEN, CLOSED };
    std::vector<ANode*> _nodeAt;
    std::vector<Where> _where;
};

}  // namespace petalia
