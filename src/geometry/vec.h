// Vec2 and Vec3: the single-precision value types that carry every coordinate of the show.
// Each component of a result is rounded to float once, when it is stored.
#pragma once

// The single-precision float nearest to 2π; every full-turn angle of the show uses it.
constexpr float twoPi = 6.2831855f;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float x, float y) : x(x), y(y) {}
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vec3 operator+(const Vec3& b) const { return Vec3(x + b.x, y + b.y, z + b.z); }
    Vec3 operator-(const Vec3& b) const { return Vec3(x - b.x, y - b.y, z - b.z); }
    Vec3 operator*(const float& s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(const float& s) const { return Vec3(x / s, y / s, z / s); }

    Vec3& operator+=(const Vec3& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vec3& operator*=(const float& s) { x *= s; y *= s; z *= s; return *this; }
    Vec3& operator/=(const float& s) { x /= s; y /= s; z /= s; return *this; }
};

// Sum of squares and root in double, rounded once to float.
float length(const Vec3& v);
// Right-handed a × b; each component's products and difference in double, rounded once.
Vec3 cross(const Vec3& a, const Vec3& b);
// v / length(v), the length rounded to float first. v must not be the zero vector.
Vec3 normalize(const Vec3& v);
