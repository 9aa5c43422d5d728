// Replays inputs through a fuzz harness without libFuzzer, for the ordinary test builds: each
// file named on the command line is read and passed to the harness once. A harness reports a
// broken property by aborting; the sanitizer builds add their own reports. Here, as under
// libFuzzer's memory limit, no input may make the process reserve and touch more than
// maxGrowthKiB: the inputs are small, and a decoder that takes gigabytes for one is at fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr long maxGrowthKiB = 512 * 1024;

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const long before = peakResidentKiB();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        const long growth = peakResidentKiB() - before;
        std::printf("replayed %s (%zu bytes), peak resident +%ld KiB\n", argv[i], bytes.size(), growth);
        if (growth > maxGrowthKiB) {
            std::fprintf(stderr, "%s: the peak resident size grew by %ld KiB\n", argv[i], growth);
            return 1;
        }
    }
    return 0;
}
