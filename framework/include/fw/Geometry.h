/*
 * Value types for 2D layout and hit testing: vectors, sizes, rectangles and the affine matrix that
 * carries points between coordinate spaces. Transforms are chained with operator*, the one applied
 * first on the right, and used through apply(). inverse() gives the way back, so a point in outer
 * coordinates can be brought into inner ones and tested with containsPoint().
 */
#pragma once

#include <cmath>
#include <limits>

namespace fw {

// Points and sizes are in pixels of the frame; y grows upwards, as in the scene graph.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares the floats exactly, so results reached by different arithmetic may be unequal, and
    // a NaN never equals itself.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr Vec2 center() const {
        return {origin.x + size.width / 2, origin.y + size.height / 2};
    }
    // All four edges count as inside, so a point on a shared border is in both rectangles: x = 10
    // lies in 0..10 and in 10..20. A negative width or height contains no point.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Transform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    // (*this) applied after `inner`.
    constexpr Transform operator*(const Transform& inner) const {
        // Order matters: translation(10, 0) * scaling(2, 2) takes x = 3 to 16, the reverse order
        // to 26.
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform inverse() const {
        float det = a * d - b * c;
        // A node scaled to nothing has no inside: every point maps to NaN, which no
        // rectangle contains.
        if (det == 0) {
            float nan = std::numeric_limits<float>::quiet_NaN();
            return {nan, nan, nan, nan, nan, nan};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is the original one put through the inverted 2x2 part and negated: scale 2
        // with tx = 10 gives ia = 0.5 and tx = -5, taking 16 back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace fw
