// Small value types shared by the whole game: Point (integer pixels), Vec2
// (float positions and speeds), Rect (inclusive integer rectangle), Color
// (0x00RRGGBB), and the 8.8 fixed-point conversions used for aiming.
#pragma once

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t px, int32_t py) : x(px), y(py) {}
};

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float px, float py) : x(px), y(py) {}

    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
};

inline Vec2 operator+(const Vec2& a, const Vec2& b) {
    return Vec2(a.x + b.x, a.y + b.y);
}
inline Vec2 operator-(const Vec2& a, const Vec2& b) {
    return Vec2(a.x - b.x, a.y - b.y);
}
inline Vec2 operator*(const Vec2& a, float f) {
    return Vec2(a.x * f, a.y * f);
}
inline Vec2 operator*(float f, const Vec2& a) {
    return Vec2(a.x * f, a.y * f);
}

// All four edges belong to the rectangle; width = right - left + 1.
class Rect {
public:
    Rect() = default;
    // Corners in any order.
    Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
        : left(x1 < x2 ? x1 : x2),
          top(y1 < y2 ? y1 : y2),
          right(x1 < x2 ? x2 : x1),
          bottom(y1 < y2 ? y2 : y1) {}

    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t Right() const { return right; }
    int32_t Bottom() const { return bottom; }
    int32_t Width() const { return right - left + 1; }
    int32_t Height() const { return bottom - top + 1; }
    bool Contains(const Point& p) const {
        return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
    }
    bool operator==(const Rect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

private:
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// 0x00RRGGBB.
struct Color {
    uint32_t value = 0;

    Color() = default;
    constexpr Color(uint32_t v) : value(v) {}
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue)
        : value((uint32_t(red) << 16) | (uint32_t(green) << 8) | blue) {}

    bool operator==(const Color& o) const { return value == o.value; }
    bool operator!=(const Color& o) const { return value != o.value; }

    // The 16-bit RGB565 pixel: the top 5, 6 and 5 bits of red, green, blue.
    constexpr uint16_t ToPixel() const {
        return static_cast<uint16_t>(((value >> 8) & 0xF800) | ((value >> 5) & 0x07E0) |
                                     ((value >> 3) & 0x001F));
    }
};

// 8.8 fixed point: (f * 256 + 0.5) truncated toward zero, and back.
inline int32_t FloatToFixed(float f) {
    return static_cast<int32_t>(f * 256.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}
inline float FixedToFloat(int32_t i) {
    return static_cast<float>(i) * 0.00390625f;
}
