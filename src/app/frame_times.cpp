// Frame times: the nearest-rank percentile.
#include "app/frame_times.h"

#include <algorithm>
#include <cstddef>

double percentile(const std::vector<double>& sorted, double share)
{
    const size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
