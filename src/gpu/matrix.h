// Matrix: the fixed-function matrix arithmetic (glOrtho, gluPerspective, gluLookAt, glTranslatef,
// glRotatef, glScalef) for shader passes, which have no matrix stack. Plain CPU code with no GL.
#pragma once

// A 4 × 4 matrix in GL's column-major order: element (row r, column c) is m[4·c + r].
struct Mat4 {
    float m[16];
};

Mat4 identityMatrix();
// a × b: b is applied first, as glMultMatrix appends b to a.
Mat4 multiply(const Mat4& a, const Mat4& b);

// glOrtho's arguments and order (left, right, bottom, top, near, far).
Mat4 orthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar);
// gluPerspective: `fovy` in degrees.
Mat4 perspectiveMatrix(double fovy, double aspect, double zNear, double zFar);
// gluLookAt with the eye, the centre and the up vector.
Mat4 lookAtMatrix(const double eye[3], const double centre[3], const double up[3]);

// Each appends a transform to m, as its fixed-function namesake does to the current matrix.
void translate(Mat4& m, float x, float y, float z);
// `angle` in degrees about the axis (x, y, z), which need not be unit length.
void rotate(Mat4& m, float angle, float x, float y, float z);
void scale(Mat4& m, float x, float y, float z);
