// The passes' matrices against the fixed-function ones: each case builds a matrix with
// glOrtho, gluPerspective, gluLookAt, glTranslatef, glRotatef and glScalef, reads it back, and
// builds it again with gpu/matrix.
#include "gl_test_window.h"
#include "gpu/matrix.h"

#include <GL/glu.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

// Each case builds one matrix twice, once through GL and once through gpu/matrix, and the two
// results are compared element by element.
struct MatrixCase {
    const char* name;
    // Even projection calls such as glOrtho act on model-view here, because that is the matrix
    // read back afterwards.
    std::function<void()> withGl;     // on the model-view matrix, which starts as identity
    std::function<Mat4()> withWeb;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const MatrixCase& c, std::ostream* out) { *out << c.name; }

// These eye, target and up arrays feed lookAtMatrix with the same values the GL side passes to
// gluLookAt as literals.
const double sceneEye[3] = {0.0, 0.0, -2.0};
const double sheetEye[3] = {0.0, 0.0, -4.125};
const double origin[3] = {0.0, 0.0, 0.0};
const double up[3] = {0.0, 1.0, 0.0};

const MatrixCase cases[] = {
    {"screen ortho with y downward", [] { glOrtho(0, 1024, 768, 0, -1, 1); },
     [] { return orthoMatrix(0, 1024, 768, 0, -1, 1); }},
    {"pixel ortho of a 256x128 target", [] { glOrtho(0, 256, 0, 128, -1, 1); },
     [] { return orthoMatrix(0, 256, 0, 128, -1, 1); }},
    {"text: screen ortho scaled by 2",
     [] { glOrtho(0, 1024, 768, 0, -1, 1); glScalef(2, 2, 2); },
     [] { Mat4 m = orthoMatrix(0, 1024, 768, 0, -1, 1); scale(m, 2, 2, 2); return m; }},
    {"scene perspective", [] { gluPerspective(40, 2, 0.5, 1024); },
     [] { return perspectiveMatrix(40, 2, 0.5, 1024); }},
    {"sheet perspective and eye",
     [] { gluPerspective(40, 1.3333334f, 0.5, 1024); gluLookAt(0, 0, -4.125, 0, 0, 0, 0, 1, 0); },
     [] { return multiply(perspectiveMatrix(40, 1.3333334f, 0.5, 1024), lookAtMatrix(sheetEye, origin, up)); }},
    {"scene model-view at 15 s",
     [] {
         // GL multiplies each call onto the right of the current matrix, so the gpu/matrix side
         // must apply lookAt, translate and both rotations in this same order.
         gluLookAt(0, 0, -2, 0, 0, 0, 0, 1, 0);
         glTranslatef(0.5f, 0, 0);
         glRotatef(150, 0.3f, 0.1f, 0.5f);
         glRotatef(75, 0, 1, 0);
     },
     [] {
         Mat4 m = lookAtMatrix(sceneEye, origin, up);
         translate(m, 0.5f, 0, 0);
         rotate(m, 150, 0.3f, 0.1f, 0.5f);
         rotate(m, 75, 0, 1, 0);
         return m;
     }},
    {"rotation about an unnormalised axis with a negative angle", [] { glRotatef(-33.5f, 2, -1, 4); },
     [] { Mat4 m = identityMatrix(); rotate(m, -33.5f, 2, -1, 4); return m; }},
};

class MatrixTest : public GLTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixTest, MatchesFixedFunction)
{
    const MatrixCase& c = GetParam();
    glMatrixMode(GL_MODELVIEW);
    // The push and pop keep the model-view matrix unchanged for the tests that run later in the
    // same window.
    glPushMatrix();
    glLoadIdentity();
    c.withGl();
    float expected[16];
    // GL returns the matrix column-major, so element i is row i % 4, column i / 4; Mat4::m is
    // compared index by index in that layout.
    glGetFloatv(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    const Mat4 actual = c.withWeb();
    // The tolerance is absolute below 1 and relative above it: 2/1024 ≈ 0.00195 must match within
    // 1e-5, while an element near -1.001 may differ by about 1.001e-5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected[i], 1e-5 * std::max(1.0f, std::fabs(expected[i])))
            << c.name << ", element " << i << " (row " << i % 4 << ", column " << i / 4 << ")";
}

// Turns every character that is not a letter or digit into an underscore, so "screen ortho with y
// downward" becomes screen_ortho_with_y_downward.
std::string caseName(const ::testing::TestParamInfo<MatrixCase>& info)
{
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MatrixTest, ::testing::ValuesIn(cases), caseName);

}
