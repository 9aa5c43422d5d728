// Text slots: which texts cross-fade at a time, and how far.
#include "effects/text_slots.h"

#include <gtest/gtest.h>

// Each ten-second span from 0 s hands text d/10 to the next, with t the share of the span gone: 25
// s gives 2 to 3 at 0.5. From 90 s, text 9 fades back to text 0 over six seconds, so 93 s is
// halfway.
TEST(TextSlots, SlotTable)
{
    struct Case {
        float d;
        int outgoing, incoming;
        float t;
    };
    const Case cases[] = {
        {0.0f, 0, 1, 0.0f},      {5.0f, 0, 1, 0.5f},     {9.999f, 0, 1, 0.9999f},
        {10.0f, 1, 2, 0.0f},     {25.0f, 2, 3, 0.5f},    {45.0f, 4, 5, 0.5f},
        {55.0f, 5, 6, 0.5f},     {89.9f, 8, 9, 0.99f},   {90.0f, 9, 0, 0.0f},
        {93.0f, 9, 0, 0.5f},     {95.99f, 9, 0, 0.99833f},
    };
    for (const Case& c : cases) {
        TextSlot slot{};
        ASSERT_TRUE(chooseTextSlot(c.d, &slot)) << c.d;
        EXPECT_EQ(slot.outgoing, c.outgoing) << c.d;
        EXPECT_EQ(slot.incoming, c.incoming) << c.d;
        // The tolerance allows for float rounding, as in 95.99 s giving 5.99 / 6 = 0.99833.
        EXPECT_NEAR(slot.t, c.t, 1e-4f) << c.d;
    }
}

TEST(TextSlots, NothingFrom96SecondsOnOrBeforeTheStart)
{
    for (const float d : {96.0f, 96.1f, 200.0f, -0.001f, -15.0f}) {
        TextSlot slot{-1, -1, -1.0f};
        EXPECT_FALSE(chooseTextSlot(d, &slot)) << d;
    }
}
