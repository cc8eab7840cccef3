#include "game/path/AStar.h"

#include <cmath>
#include <cstdlib>

#include "engine/platform/Log.h"

namespace petalia {

namespace {
constexpr double kStraightStep = 1.0;
constexpr double kDiagonalStep = 1.4;
}  // namespace

AStar::AStar() = default;

void AStar::setMap(WalkGrid map) {
    MAP = std::move(map);
    _hasMap = true;
    _height = static_cast<int>(MAP.size());
    _width = MAP.empty() ? 0 : static_cast<int>(MAP.front().size());
    const auto cells = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    _pool.assign(cells, ANode{});
    _nodeAt.assign(cells, nullptr);
    _where.assign(cells, Where::NONE);
    _used = 0;
}

bool AStar::isAvailableGrid(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return false;
    const auto& row = MAP[static_cast<std::size_t>(y)];
    // A row shorter than the first one is blocked where it has no cells.
    return static_cast<std::size_t>(x) < row.size() && row[static_cast<std::size_t>(x)] == 0;
}

void AStar::initAStar() {
    for (std::size_t i = 0; i < _used; ++i) {
        const ANode& node = _pool[i];
        const auto index = static_cast<std::size_t>(cellIndex(node.gx, node.gy));
        _nodeAt[index] = nullptr;
        _where[index] = Where::NONE;
    }
    _used = 0;
    OPEN = nullptr;
    CLOSE = nullptr;
    STACK.clear();
    _expansions = 0;
}

ANode* AStar::newNode(int gx, int gy) {
    ANode* node = &_pool[_used++];
    *node = ANode{};
    node->gx = gx;
    node->gy = gy;
    _nodeAt[static_cast<std::size_t>(cellIndex(gx, gy))] = node;
    return node;
}

ANode* AStar::isOpen(int x, int y) const {
    const auto index = static_cast<std::size_t>(cellIndex(x, y));
    return _where[index] == Where::OPEN ? _nodeAt[index] : nullptr;
}

ANode* AStar::isClose(int x, int y) const {
    const auto index = static_cast<std::size_t>(cellIndex(x, y));
    return _where[index] == Where::CLOSED ? _nodeAt[index] : nullptr;
}

std::optional<GridPath> AStar::findPath(int sx, int sy, int dx, int dy) {
    initAStar();
    if (!_hasMap) {
        engine::debugLog("맵 설정 안되있음.");
        return std::nullopt;
    }
    // A destination off the grid has no cell to stand on; nothing can lead there.
    if (dx < 0 || dy < 0 || dx >= _width || dy >= _height) {
        _bestPathCnt = 0;
        return std::nullopt;
    }

    ANode* root = newNode(dx, dy);
    root->degree = 0;
    root->distance = static_cast<double>((dx - sx) * (dx - sx) + (dy - sy) * (dy - sy));
    root->value_factor = root->distance;
    insertNode(root);

    ANode* best = nullptr;
    for (int count = 0; count < FINDPATH_LIMIT; ++count) {
        if (OPEN == nullptr) return GridPath{};
        best = OPEN;
        OPEN = best->next_node;
        best->next_node = CLOSE;
        CLOSE = best;
        _where[static_cast<std::size_t>(cellIndex(best->gx, best->gy))] = Where::CLOSED;
        ++_expansions;

        if (best->gx == sx && best->gy == sy) return getBestPath(best);
        if (!makeChild(best, sx, sy) && count == 0) {
            _bestPathCnt = 0;
            return std::nullopt;
        }
    }
    return getBestPath(best);
}

bool AStar::makeChild(ANode* node, int goalX, int goalY) {
    const int x = node->gx;
    const int y = node->gy;
    const bool left = isAvailableGrid(x - 1, y);
    const bool right = isAvailableGrid(x + 1, y);
    const bool up = isAvailableGrid(x, y - 1);
    const bool down = isAvailableGrid(x, y + 1);
    const bool rightDown = isAvailableGrid(x + 1, y + 1) && right && down;
    const bool leftUp = isAvailableGrid(x - 1, y - 1) && left && up;
    const bool rightUp = isAvailableGrid(x + 1, y - 1) && right && up;
    const bool leftDown = isAvailableGrid(x - 1, y + 1) && left && down;

    if (down) extendChildNode(node, x, y + 1, goalX, goalY, DIR_DOWN);
    if (right) extendChildNode(node, x + 1, y, goalX, goalY, DIR_RIGHT);
    if (left) extendChildNode(node, x - 1, y, goalX, goalY, DIR_LEFT);
    if (up) extendChildNode(node, x, y - 1, goalX, goalY, DIR_UP);
    if (rightDown) extendChildNode(node, x + 1, y + 1, goalX, goalY, DIR_RIGHTDOWN);
    if (leftUp) extendChildNode(node, x - 1, y - 1, goalX, goalY, DIR_LEFTUP);
    if (rightUp) extendChildNode(node, x + 1, y - 1, goalX, goalY, DIR_RIGHTUP);
    if (leftDown) extendChildNode(node, x - 1, y + 1, goalX, goalY, DIR_LEFTDOWN);
    return down || right || left || up || rightDown || leftUp || rightUp || leftDown;
}

void AStar::extendChildNode(ANode* node, int x, int y, int goalX, int goalY, int dir) {
    const bool diagonal = dir == DIR_LEFTUP || dir == DIR_RIGHTUP || dir == DIR_RIGHTDOWN || dir == DIR_LEFTDOWN;
    const double cost = node->degree + (diagonal ? kDiagonalStep : kStraightStep);
    const auto slot = static_cast<std::size_t>(dir);

    if (ANode* open = isOpen(x, y)) {
        node->direct[slot] = open;
        if (cost < open->degree) {
            // Keeps its place in the open list: the list is not re-sorted.
            open->prev_node = node;
            open->degree = cost;
            open->value_factor = open->distance + open->degree;
        }
        return;
    }
    if (ANode* closed = isClose(x, y)) {
        node->direct[slot] = closed;
        if (cost < closed->degree) {
            closed->prev_node = node;
            closed->degree = cost;
            closed->value_factor = closed->distance + closed->degree;
            makeSort(closed);
        }
        return;
    }
    ANode* child = newNode(x, y);
    child->prev_node = node;
    child->degree = cost;
    child->distance = std::abs(goalX - x) + std::abs(goalY - y);
    child->value_factor = child->distance + child->degree;
    insertNode(child);
    node->direct[slot] = child;
}

void AStar::insertNode(ANode* node) {
    _where[static_cast<std::size_t>(cellIndex(node->gx, node->gy))] = Where::OPEN;
    // In front of the first node whose key is equal or greater: among equal keys the newest
    // comes first.
    if (OPEN == nullptr || OPEN->value_factor >= node->value_factor) {
        node->next_node = OPEN;
        OPEN = node;
        return;
    }
    ANode* before = OPEN;
    while (before->next_node != nullptr && before->next_node->value_factor < node->value_factor) {
        before = before->next_node;
    }
    node->next_node = before->next_node;
    before->next_node = node;
}

void AStar::makeSort(ANode* node) {
    // Spreading counts every move as one step, diagonals included.
    const double improved = std::floor(node->degree + 1);
    for (ANode* linked : node->direct) {
        if (linked != nullptr && linked->degree > improved) {
            linked->prev_node = node;
            linked->degree = improved;
            linked->value_factor = linked->distance + linked->degree;
            pushIntoStack(linked);
        }
    }
    while (ANode* parent = popFromStack()) {
        for (ANode* linked : parent->direct) {
            if (linked == nullptr) break;  // the first empty slot ends the walk
            if (linked->degree > parent->degree + 1) {
                linked->prev_node = parent;
                linked->degree = parent->degree + 1;
                linked->value_factor = linked->distance + linked->degree;
                pushIntoStack(linked);
            }
        }
    }
}

void AStar::pushIntoStack(ANode* node) { STACK.push_back(node); }

ANode* AStar::popFromStack() {
    if (STACK.empty()) return nullptr;
    ANode* top = STACK.back();
    STACK.pop_back();
    return top;
}

GridPath AStar::getBestPath(const ANode* node) {
    GridPath path;
    // Re-parenting can in principle close a loop of parents; no chain is longer than the
    // number of nodes made.
    for (const ANode* step = node; step != nullptr && path.size() <= _used; step = step->prev_node) {
        path.push_back({step->gx, step->gy});
    }
    _bestPathCnt = static_cast<int>(path.size());
    return path;
}

}  // namespace petalia
