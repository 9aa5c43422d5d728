// The nearest-rank percentile both benchmarks report.
#include "app/frame_times.h"

#include <gtest/gtest.h>

TEST(FrameTimes, PercentileIsTheNearestRank)
{
    const std::vector<double> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> one = {7};
    const std::vector<double> four = {1, 2, 3, 4};
    // Each case pairs a sorted list and a share with the element expected back. The expectations
    // match rank ceil(share × n), clamped to at least 1. So ten times at 0.51 give rank 6, four
    // times at 0.76 give rank 4 (3.04 rounded up), and share 0 still gives the first.
    const struct {
        const std::vector<double>* sorted;
        double share;
        double expected;
    } cases[] = {
        {&ten, 0.5, 5},  {&ten, 0.95, 10}, {&ten, 0.0, 1},  {&ten, 1.0, 10}, {&ten, 0.51, 6},
        {&one, 0.5, 7},  {&one, 0.95, 7},  {&four, 0.5, 2}, {&four, 0.75, 3}, {&four, 0.76, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sorted->size()) + " times, share " + std::to_string(c.share));
        EXPECT_EQ(percentile(*c.sorted, c.share), c.expected);
    }
}
