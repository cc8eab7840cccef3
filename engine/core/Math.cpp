#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Rectangle::contains(float px, float py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool Rectangle::intersects(const Rectangle& other) const {
    return !intersection(other).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    const float l = std::max(left(), other.left());
    const float t = std::max(top(), other.top());
    const float r = std::min(right(), other.right());
    const float b = std::min(bottom(), other.bottom());
    if (r <= l || b <= t) {
        return {};
    }
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::united(const Rectangle& other) const {
    if (other.isEmpty()) {
        return *this;
    }
    if (isEmpty()) {
        return other;
    }
    const float l = std::min(left(), other.left());
    const float t = std::min(top(), other.top());
    return {l, t, std::max(right(), other.right()) - l, std::max(bottom(), other.bottom()) - t};
}

Rectangle Rectangle::grownBy(float amount) const {
    return {x - amount, y - amount, width + 2.0f * amount, height + 2.0f * amount};
}

Matrix Matrix::rotation(float radians) {
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    return {cosA, sinA, -sinA, cosA, 0.0f, 0.0f};
}

Matrix& Matrix::concat(const Matrix& m) {
    *this = *this * m;
    return *this;
}

Matrix& Matrix::translate(float dx, float dy) {
    tx += dx;
    ty += dy;
    return *this;
}

Matrix& Matrix::scale(float sx, float sy) {
    return concat(scaling(sx, sy));
}

Matrix& Matrix::rotate(float radians) {
    return concat(rotation(radians));
}

std::optional<Matrix> Matrix::inverted() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (det == 0.0 || !std::isfinite(det)) {
        return std::nullopt;
    }
    const double inv = 1.0 / det;
    Matrix m;
    m.a = static_cast<float>(d * inv);
    m.b = static_cast<float>(-b * inv);
    m.c = static_cast<float>(-c * inv);
    m.d = static_cast<float>(a * inv);
    m.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) * inv);
    m.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) * inv);
    return m;
}

Point Matrix::transformPoint(Point p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point corners[4] = {transformPoint(r.left(), r.top()), transformPoint(r.right(), r.top()),
                              transformPoint(r.left(), r.bottom()), transformPoint(r.right(), r.bottom())};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix operator*(const Matrix& first, const Matrix& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
}

}  // namespace engine
