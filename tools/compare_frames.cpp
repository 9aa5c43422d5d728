// compare_frames: checks that two folders of PNG frames, or two image files, show the same
// picture within a small tolerance. For each frame file in the first folder (or the one file),
// one line: how many pixels differ by more than the allowed step in some channel, and the
// largest difference. Exit code 0 when every frame is within bounds, 1 when one is not or a file
// is missing or unreadable, 2 for usage.
#include "gpu/image_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int maxSide = 8192;   // pixels

struct Difference {
    long over = 0;      // pixels with a channel differing by more than the step
    int largest = 0;    // largest channel difference, 0 to 255
};

Difference compare(const RgbaImage& a, const RgbaImage& b, int step)
{
    Difference d;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 4; ++k)
            worst = std::max(worst, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
        d.over += worst > step;
        d.largest = std::max(d.largest, worst);
    }
    return d;
}

}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: compare_frames BEFORE_DIR AFTER_DIR STEP MIN_SHARE_PERCENT\n"
                             "       compare_frames BEFORE.png AFTER.png STEP MIN_SHARE_PERCENT\n"
                             "  e.g. compare_frames old new 2 99.9\n");
        return 2;
    }
    const fs::path before(argv[1]), after(argv[2]);
    const int step = std::atoi(argv[3]);
    const double minShare = std::atof(argv[4]);   // percent of pixels within the step
    // Pairs of files: the same names in the two folders, or the two files given.
    std::vector<fs::path> names;
    std::vector<std::pair<fs::path, fs::path>> pairs;
    std::error_code error;
    if (fs::is_regular_file(before, error)) {
        names.push_back(before.filename());
        pairs.emplace_back(before, after);
    } else {
        for (const auto& entry : fs::directory_iterator(before, error))
            if (entry.path().extension() == ".png")
                names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        for (const fs::path& name : names)
            pairs.emplace_back(before / name, after / name);
    }
    if (error || names.empty()) {
        std::fprintf(stderr, "compare_frames: no PNG frames in %s\n", argv[1]);
        return 1;
    }
    int failed = 0;
    double worstShare = 100.0;
    for (size_t i = 0; i < names.size(); ++i) {
        const fs::path& name = names[i];
        RgbaImage a, b;
        if (!readImageFile(pairs[i].first.c_str(), maxSide, a) || !readImageFile(pairs[i].second.c_str(), maxSide, b)) {
            std::printf("%s: missing or unreadable\n", name.c_str());
            ++failed;
            continue;
        }
        if (a.width != b.width || a.height != b.height) {
            std::printf("%s: sizes differ\n", name.c_str());
            ++failed;
            continue;
        }
        const Difference d = compare(a, b, step);
        const double pixels = static_cast<double>(a.width) * a.height;
        const double within = 100.0 * (pixels - static_cast<double>(d.over)) / pixels;
        const bool ok = within >= minShare;
        worstShare = std::min(worstShare, within);
        failed += ok ? 0 : 1;
        std::printf("%s: %ld pixels differ by more than %d/255 (%.3f %% within), largest difference %d%s\n",
                    name.c_str(), d.over, step, within, d.largest, ok ? "" : "  FAIL");
    }
    std::printf("frames compared: %zu, failing: %d, lowest share within %d/255: %.3f %%\n", names.size(), failed,
                step, worstShare);
    return failed == 0 ? 0 : 1;
}
