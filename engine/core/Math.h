#pragma once

#include <cmath>
#include <optional>

namespace engine {

/// A position or offset in 2D; units are those of the space it is given in (stage points,
/// local points or device pixels).
struct Point {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Point&, const Point&) = default;
};

/// The length of (x, y) without a library call (posing and walking ask it very often): the
/// squares of floats are exact in double and their sum cannot overflow there, so one square
/// root rounded to float gives it, as glibc's `hypotf` works it out.
[[nodiscard]] inline float length(float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

/// An axis-aligned rectangle: top-left corner plus size. A rectangle with width or height
/// not above zero is empty.
struct Rectangle {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] float left() const { return x; }
    [[nodiscard]] float top() const { return y; }
    [[nodiscard]] float right() const { return x + width; }
    [[nodiscard]] float bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0.0f || height <= 0.0f; }
    /// True for points on the left/top edges and inside; the right/bottom edges are outside.
    [[nodiscard]] bool contains(float px, float py) const;
    [[nodiscard]] bool contains(Point p) const { return contains(p.x, p.y); }
    [[nodiscard]] bool intersects(const Rectangle& other) const;
    /// The overlap of both rectangles, or an empty rectangle at (0, 0) when they do not overlap.
    [[nodiscard]] Rectangle intersection(const Rectangle& other) const;
    /// The smallest rectangle holding both; an empty operand is ignored.
    [[nodiscard]] Rectangle united(const Rectangle& other) const;
    /// This rectangle grown by `amount` on every side (shrunk when negative).
    [[nodiscard]] Rectangle grownBy(float amount) const;

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

/// A 2D affine transform in the Flash layout:
///   x' = a·x + c·y + tx,   y' = b·x + d·y + ty.
/// `concat(m)` appends m, so the result first applies this matrix, then m.
struct Matrix {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Matrix identity() { return {}; }
    static Matrix translation(float dx, float dy) { return {1.0f, 0.0f, 0.0f, 1.0f, dx, dy}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    /// A rotation by `radians`, clockwise on a y-down screen.
    static Matrix rotation(float radians);

    /// Appends `m`: afterwards this matrix maps p to m(this(p)).
    Matrix& concat(const Matrix& m);
    Matrix& translate(float dx, float dy);
    Matrix& scale(float sx, float sy);
    Matrix& rotate(float radians);
    /// The inverse transform, or nullopt when the matrix is singular (e.g. a scale of 0).
    [[nodiscard]] std::optional<Matrix> inverted() const;
    [[nodiscard]] Point transformPoint(Point p) const;
    [[nodiscard]] Point transformPoint(float px, float py) const { return transformPoint(Point{px, py}); }
    /// The axis-aligned bounds of `r` after this transform.
    [[nodiscard]] Rectangle transformRect(const Rectangle& r) const;

    friend bool operator==(const Matrix&, const Matrix&) = default;
};

/// `first` then `second`: the matrix mapping p to second(first(p)).
[[nodiscard]] Matrix operator*(const Matrix& first, const Matrix& second);

}  // namespace engine
