// Frame times: the figures both benchmarks, the desktop's and the page's, report in the same way.
#pragma once

#include <vector>

// The value below which the given share (0 to 1) of the sorted times lies, by nearest rank: the
// median is percentile(sorted, 0.5). `sorted` must not be empty.
double percentile(const std::vector<double>& sorted, double share);
