// Shared window for the GL tests. The first test that needs GL opens the show's window
// (1024 × 768, windowed) through GLWindow; later tests in the same program reuse it, and a test
// that destroyed it gets a fresh one. Every test starts with the window's context current and
// sets the GL state it relies on itself. The program runs on a display of its own
// (own_display_main.cpp).
//
//     class MyTest : public GLTest {};
//     TEST_F(MyTest, Something) { ... GL calls ... }
#pragma once

#include "app/show_session.h"
#include "platform/gl_window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

namespace GLTestWindow {

constexpr int width = 1024;
constexpr int height = 768;

inline bool ensure()
{
    // The window's context is current from create until destroy.
    if (SDL_GL_GetCurrentContext() != nullptr)
        return true;
    GLWindow::registerClass();
    return GLWindow::create(width, height, false, ShowSession::showTitle);
}

// The whole window as the viewport, one unit per pixel with y upward, identity model-view.
inline void usePixelProjection()
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

}

class GLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLTestWindow::ensure()) << "no GL window";
    }

    // Whatever a test did, it must leave no GL error behind in the window's context.
    void TearDown() override
    {
        if (SDL_GL_GetCurrentContext() != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
};
