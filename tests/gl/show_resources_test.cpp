// The resource set made a step at a time, as the page makes it: each step makes at most one
// object, in the desktop's start-up order, and all of them make what createRenderResources makes.
#include "effects/glow_chain.h"
#include "effects/logo_overlay.h"
#include "effects/scene_pass.h"
#include "effects/sheet_composite.h"
#include "effects/show_resources.h"
#include "effects/text_sequence.h"

#include "gl_test_window.h"

#include <string>
#include <vector>

namespace {

bool targetMade(const RenderTarget& target, int width, int height)
{
    return target.framebuffer() != 0 && target.width() == width && target.height() == height;
}

struct Made {
    const char* what;
    bool (*made)();
};

// The order of start-up: the seven targets, the font, the torus, then the passes' programs.
const Made inOrder[] = {
    {"the scene target", [] { return targetMade(sceneTarget, 1024, 512) && sceneTarget.hasDepth(); }},
    {"targets256[0]", [] { return targetMade(targets256[0], 256, 128); }},
    {"targets128[0]", [] { return targetMade(targets128[0], 128, 64); }},
    {"targets64[0]", [] { return targetMade(targets64[0], 64, 32); }},
    {"targets256[1]", [] { return targetMade(targets256[1], 256, 128); }},
    {"targets128[1]", [] { return targetMade(targets128[1], 128, 64); }},
    {"targets64[1]", [] { return targetMade(targets64[1], 64, 32); }},
    {"the font", [] { return fontTexture.id != 0; }},
    {"the torus", [] { return torusBuffer && torusBuffer->vertexBuffer() != 0; }},
    {"the scene program", [] { return sceneProgram().id() != 0; }},
    {"the glow tap program", [] { return glowTapProgram().id() != 0; }},
    {"the bright pass program", [] { return brightProgram().id() != 0; }},
    {"the logo program", [] { return logoProgram().id() != 0; }},
    {"the text program", [] { return textProgram().id() != 0; }},
    {"the sheet program", [] { return sheetProgram().id() != 0; }},
};
constexpr int objectCount = sizeof inOrder / sizeof inOrder[0];

// How many of inOrder are made, failing unless they are the first ones.
int madeSoFar()
{
    int count = 0;
    while (count < objectCount && inOrder[count].made())
        ++count;
    for (int later = count; later < objectCount; ++later)
        EXPECT_FALSE(inOrder[later].made()) << inOrder[later].what << " made before " << inOrder[count].what;
    return count;
}

class ShowResourcesTest : public GLTest {
protected:
    void TearDown() override
    {
        releaseShowResources();
        GLTest::TearDown();
    }
};

TEST_F(ShowResourcesTest, StepsMakeOneObjectAtATimeInStartUpOrder)
{
    releaseShowResources();
    ASSERT_EQ(madeSoFar(), 0);
    int made = 0;
    std::vector<std::string> added;
    for (int step = 0; step < renderResourceStepCount; ++step) {
        std::string error;
        ASSERT_TRUE(renderResourceSteps[step].create(&error)) << renderResourceSteps[step].what << ": " << error;
        const int now = madeSoFar();
        ASSERT_LE(now - made, 1) << renderResourceSteps[step].what << " made more than one object";
        if (now > made)
            added.push_back(renderResourceSteps[step].what);
        made = now;
    }
    EXPECT_EQ(made, objectCount);
    EXPECT_EQ(added.size(), static_cast<size_t>(objectCount));
}

TEST_F(ShowResourcesTest, AllAtOnceMakesWhatTheStepsMake)
{
    releaseShowResources();
    std::string error;
    ASSERT_TRUE(createRenderResources(&error)) << error;
    EXPECT_EQ(madeSoFar(), objectCount);
    releaseShowResources();
    EXPECT_EQ(madeSoFar(), 0);
}

}
