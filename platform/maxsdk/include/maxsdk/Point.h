/*
 * Supplies the small value types that carry vectors, window points, colours and bitmap pixels by
 * value. Their components are public, start at zero and are never clamped or range-checked.
 * Arithmetic returns new values, and the compound forms on Point3 are built from the binary ones,
 * so a change to a binary operator reaches them too. Conversions that lose or reinterpret data,
 * such as dropping alpha or unpacking a colour word, are explicit, while widening a Color to
 * AColor or reading it as a Point3 happens implicitly.
 */
#pragma once

#include "maxsdk/Types.h"

#include <cmath>

class Point2 {
public:
    float x = 0, y = 0;
    Point2() = default;
    Point2(const float x, const float y)
        : x(x)
        , y(y) {}
    // Counts floats onward from x, so the members must stay in this order with nothing between
    // them; i must be 0 or 1 and is not checked.
    float& operator[](const int i) { return (&x)[i]; }
    float operator[](const int i) const { return (&x)[i]; }
    Point2 operator+(const Point2& p) const { return {x + p.x, y + p.y}; }
    Point2 operator-(const Point2& p) const { return {x - p.x, y - p.y}; }
    Point2 operator*(const float s) const { return {x * s, y * s}; }
    // Exact comparison without tolerance: 0 equals -0, and a point holding a NaN does not even
    // equal itself.
    friend bool operator==(const Point2& a, const Point2& b) { return a.x == b.x && a.y == b.y; }
};

class Point3 {
public:
    float x = 0, y = 0, z = 0;
    Point3() = default;
    Point3(const float x, const float y, const float z)
        : x(x)
        , y(y)
        , z(z) {}
    Point3(const double x, const double y, const double z)
        : x(float(x))
        , y(float(y))
        , z(float(z)) {}
    // Lets calls such as Point3(0, 0, 1) compile: with just the float and double forms, integer
    // arguments would fit both equally well. Mixing float and double arguments in one call remains
    // ambiguous.
    Point3(const int x, const int y, const int z)
        : x(float(x))
        , y(float(y))
        , z(float(z)) {}
    static Point3 Origin() { return {0.f, 0.f, 0.f}; }

    float& operator[](const int i) { return (&x)[i]; }
    float operator[](const int i) const { return (&x)[i]; }
    Point3 operator+(const Point3& p) const { return {x + p.x, y + p.y, z + p.z}; }
    Point3 operator-(const Point3& p) const { return {x - p.x, y - p.y, z - p.z}; }
    Point3 operator-() const { return {-x, -y, -z}; }
    // A float operand scales; a Point3 operand picks the component-wise overload below, which is
    // not the dot product.
    Point3 operator*(const float s) const { return {x * s, y * s, z * s}; }
    Point3 operator/(const float s) const { return {x / s, y / s, z / s}; }
    Point3& operator+=(const Point3& p) { return *this = *this + p; }
    Point3& operator-=(const Point3& p) { return *this = *this - p; }
    Point3& operator*=(const float s) { return *this = *this * s; }
    /// Component-wise product.
    Point3 operator*(const Point3& p) const { return {x * p.x, y * p.y, z * p.z}; }
    /// Cross product.
    Point3 operator^(const Point3& p) const { return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x}; }
    /// Dot product.
    float operator%(const Point3& p) const { return x * p.x + y * p.y + z * p.z; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Orders lengths just as Length does but without the square root; compare it with a squared
    // limit, for example 25 for a distance of 5.
    float LengthSquared() const { return x * x + y * y + z * z; }
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). A zero vector comes back unchanged instead
    // of being divided by zero, as does one so small that its squares underflow to 0, so callers
    // cannot count on a unit result.
    Point3 Normalize() const {
        const float l = Length();
        return l > 0 ? *this / l : *this;
    }
    friend bool operator==(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};
// The member operator needs the point on the left; this one allows 2.f * p.
inline Point3 operator*(const float s, const Point3& p) {
    return p * s;
}
inline float Length(const Point3& p) {
    return p.Length();
}
inline Point3 Normalize(const Point3& p) {
    return p.Normalize();
}
// The named form avoids a precedence trap: ^ binds more loosely than + and ==, so a ^ b + c means
// a ^ (b + c).
inline Point3 CrossProd(const Point3& a, const Point3& b) {
    return a ^ b;
}
inline float DotProd(const Point3& a, const Point3& b) {
    return a % b;
}

class Point4 {
public:
    float x = 0, y = 0, z = 0, w = 0;
    Point4() = default;
    Point4(const float x, const float y, const float z, const float w)
        : x(x)
        , y(y)
        , z(z)
        , w(w) {}
    Point4(const Point3& p, const float w)
        : x(p.x)
        , y(p.y)
        , z(p.z)
        , w(w) {}
    float& operator[](const int i) { return (&x)[i]; }
    float operator[](const int i) const { return (&x)[i]; }
    friend bool operator==(const Point4& a, const Point4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

class IPoint2 {
public:
    int x = 0, y = 0;
    IPoint2() = default;
    IPoint2(const int x, const int y)
        : x(x)
        , y(y) {}
    friend bool operator==(const IPoint2& a, const IPoint2& b) { return a.x == b.x && a.y == b.y; }
};

/// Linear RGB colour.
class Color {
public:
    float r = 0, g = 0, b = 0;
    Color() = default;
    Color(const float r, const float g, const float b)
        : r(r)
        , g(g)
        , b(b) {}
    // Takes unsuffixed literals such as 0.5. Three integers fit this and the float form equally
    // well and do not compile, so write 0.f.
    Color(const double r, const double g, const double b)
        : r(float(r))
        , g(float(g))
        , b(float(b)) {}
    explicit Color(const Point3& p)
        : r(p.x)
        , g(p.y)
        , b(p.z) {}
    /// From a packed colour word, red in the lowest byte.
    explicit Color(const DWORD rgb)
        : r(float(rgb & 0xFF) / 255.f)
        , g(float((rgb >> 8) & 0xFF) / 255.f)
        , b(float((rgb >> 16) & 0xFF) / 255.f) {}
    float& operator[](const int i) { return (&r)[i]; }
    float operator[](const int i) const { return (&r)[i]; }
    Color operator+(const Color& c) const { return {r + c.r, g + c.g, b + c.b}; }
    Color operator-(const Color& c) const { return {r - c.r, g - c.g, b - c.b}; }
    Color operator*(const Color& c) const { return {r * c.r, g * c.g, b * c.b}; }
    Color operator*(const float s) const { return {r * s, g * s, b * s}; }
    // Being implicit, it lets a Color go straight into functions taking a Point3, such as DotProd;
    // the way back must be spelled out.
    operator Point3() const { return {r, g, b}; }
    friend bool operator==(const Color& a, const Color& c) { return a.r == c.r && a.g == c.g && a.b == c.b; }
};

/// RGB colour with alpha.
class AColor {
public:
    // A default AColor has alpha 0, whereas one built from components or a Color gets alpha 1
    // unless told otherwise.
    float r = 0, g = 0, b = 0, a = 0;
    AColor() = default;
    AColor(const float r, const float g, const float b, const float a = 1.f)
        : r(r)
        , g(g)
        , b(b)
        , a(a) {}
    AColor(const Color& c, const float a = 1.f)
        : r(c.r)
        , g(c.g)
        , b(c.b)
        , a(a) {}
    /// From a packed colour word, red in the lowest byte; alpha 1.
    explicit AColor(const DWORD rgb)
        : AColor(Color(rgb), 1.f) {}
    float& operator[](const int i) { return (&r)[i]; }
    float operator[](const int i) const { return (&r)[i]; }
    // Alpha is summed and scaled like the colour channels: adding two colours of alpha 1 gives
    // alpha 2.
    AColor operator+(const AColor& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    AColor operator*(const float s) const { return {r * s, g * s, b * s, a * s}; }
    explicit operator Color() const { return {r, g, b}; }
    friend bool operator==(const AColor& x, const AColor& c) {
        return x.r == c.r && x.g == c.g && x.b == c.b && x.a == c.a;
    }
};

/// Bitmap pixel: four 32-bit floats.
struct BMM_Color_fl {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const BMM_Color_fl& x, const BMM_Color_fl& c) {
        return x.r == c.r && x.g == c.g && x.b == c.b && x.a == c.a;
    }
};

/// Bitmap pixel: four 16-bit words.
struct BMM_Color_64 {
    WORD r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const BMM_Color_64& x, const BMM_Color_64& c) {
        return x.r == c.r && x.g == c.g && x.b == c.b && x.a == c.a;
    }
};
