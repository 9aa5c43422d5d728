// Matrix: the formulas of the GL and GLU reference pages, in double where GLU works in double.
#include "gpu/matrix.h"

#include <cmath>

namespace {

constexpr double degreesToRadians = 3.14159265358979323846 / 180.0;

// Each matrix is worked out in double, as GLU does, and narrowed to float only here, once every
// element is final.
Mat4 fromDoubles(const double d[16])
{
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = static_cast<float>(d[i]);
    return r;
}

void normalize3(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is rather than divided by zero, so its parts stay 0, as with the
    // forward vector when the eye sits on the centre.
    if (length == 0.0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross3(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}

Mat4 identityMatrix()
{
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 multiply(const Mat4& a, const Mat4& b)
{
    // Element (row, c) is the dot product of a's row and b's column c; with column-major storage
    // a's element (row, k) is a.m[4k + row] and b's element (k, c) is b.m[4c + k].
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[4 * k + row] * b.m[4 * c + k];
            r.m[4 * c + row] = sum;
        }
    return r;
}

Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar)
{
    // Maps left..right to −1..1 on x, bottom..top likewise on y, and −near..−far to −1..1 on z;
    // for left 0 and right 640, x 0 gives 0·2/640 − 1 = −1 and x 640 gives +1.
    const double d[16] = {
        2.0 / (right - left), 0, 0, 0,
        0, 2.0 / (top - bottom), 0, 0,
        0, 0, -2.0 / (zFar - zNear), 0,
        -(right + left) / (right - left), -(top + bottom) / (top - bottom),
        -(zFar + zNear) / (zFar - zNear), 1,
    };
    return fromDoubles(d);
}

Mat4 perspectiveMatrix(double fovy, double aspect, double zNear, double zFar)
{
    // f is the cotangent of half the field of view: fovy 90 gives tan 45° = 1, so f = 1.
    const double f = 1.0 / std::tan(fovy * 0.5 * degreesToRadians);
    // Negative when far lies beyond near; the −1 at m[11] (row 3, column 2) puts −z into w for the
    // perspective divide.
    const double depth = zNear - zFar;
    const double d[16] = {
        f / aspect, 0, 0, 0,
        0, f, 0, 0,
        0, 0, (zFar + zNear) / depth, -1,
        0, 0, 2.0 * zFar * zNear / depth, 0,
    };
    return fromDoubles(d);
}

Mat4 lookAtMatrix(const double eye[3], const double centre[3], const double up[3])
{
    double forward[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    normalize3(forward);
    double side[3];
    // side is forward × up made unit; an up parallel to the line of sight gives a zero side, which
    // normalize3 leaves at zero.
    cross3(forward, up, side);
    normalize3(side);
    double upward[3];
    // side and forward are unit and at right angles, so upward comes out unit without normalizing.
    cross3(side, forward, upward);
    const double d[16] = {
        side[0], upward[0], -forward[0], 0,
        side[1], upward[1], -forward[1], 0,
        side[2], upward[2], -forward[2], 0,
        0, 0, 0, 1,
    };
    Mat4 r = fromDoubles(d);
    // Appended after the rotation, so vertices are first moved by −eye and then turned into the
    // eye's axes.
    translate(r, static_cast<float>(-eye[0]), static_cast<float>(-eye[1]), static_cast<float>(-eye[2]));
    return r;
}

void translate(Mat4& m, float x, float y, float z)
{
    Mat4 t = identityMatrix();
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    m = multiply(m, t);
}

void rotate(Mat4& m, float angle, float x, float y, float z)
{
    double axis[3] = {x, y, z};
    normalize3(axis);
    const double radians = angle * degreesToRadians;
    // k is 1 − cos, the weight of the axis's outer product in the rotation; the axis was made unit
    // above, as the formula needs.
    const double c = std::cos(radians), s = std::sin(radians), k = 1.0 - c;
    const double ax = axis[0], ay = axis[1], az = axis[2];
    const double d[16] = {
        ax * ax * k + c, ay * ax * k + az * s, ax * az * k - ay * s, 0,
        ax * ay * k - az * s, ay * ay * k + c, ay * az * k + ax * s, 0,
        ax * az * k + ay * s, ay * az * k - ax * s, az * az * k + c, 0,
        0, 0, 0, 1,
    };
    m = multiply(m, fromDoubles(d));
}

void scale(Mat4& m, float x, float y, float z)
{
    Mat4 s = identityMatrix();
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    m = multiply(m, s);
}
