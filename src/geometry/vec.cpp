// Vector functions whose intermediate results are kept in double precision.
#include "geometry/vec.h"

#include <cmath>

// Widening to double makes each square exact, since a float product fits in 48 bits. Squares of
// components above about 1.8e19 also no longer overflow before the root.
float length(const Vec3& v)
{
    const double x = v.x, y = v.y, z = v.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    // As in length, each product is exact in double, so a component rounds only at its difference
    // and at the final store.
    const double ax = a.x, ay = a.y, az = a.z;
    const double bx = b.x, by = b.y, bz = b.z;
    return Vec3(static_cast<float>(ay * bz - az * by),
                static_cast<float>(az * bx - ax * bz),
                static_cast<float>(ax * by - ay * bx));
}

Vec3 normalize(const Vec3& v)
{
    const float len = length(v);
    return v / len;
}
