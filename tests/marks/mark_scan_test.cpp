// The block scans that copy and compare marks agree with plain loops at every length and offset,
// across the vector widths and the points where their byte counters are summed.

#include "marks/mark_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes drawn from a few values, so that equal and differing neighbours are both common.
Bytes Random(std::mt19937& random, std::size_t n) {
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(random() % 3);
    }
    return b;
}

TEST(MarkScan, CopyCountingAndDifferenceCodesMatchPlainLoops) {
    std::mt19937 random(5);
    const std::int64_t lengths[] = {0, 1, 15, 16, 31, 32, 33, 100, 255 * 32, 255 * 32 + 1, 20000};
    for (const std::int64_t n : lengths) {
        for (const std::int64_t from : {0, 1, 7}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " from " << from);
            const std::int64_t to = from + n;
            const Bytes src = Random(random, static_cast<std::size_t>(to + 3));
            Bytes dst = Random(random, src.size());
            const Bytes before = dst;

            std::int64_t differing = 0;
            Bytes codes(static_cast<std::size_t>(n));
            Bytes expectedCodes(codes.size());
            for (std::int64_t i = from; i < to; ++i) {
                differing += before[i] != src[i];
                expectedCodes[i - from] = before[i] != src[i] ? 6 : 0;
            }
            MarkScan::DifferenceCodes(before.data() + from, src.data() + from, n, 6, codes.data());
            EXPECT_EQ(codes, expectedCodes);

            EXPECT_EQ(MarkScan::CopyCountingDifferences(dst.data(), src.data(), from, to),
                      differing);
            Bytes expected = before;
            std::copy(src.begin() + from, src.begin() + to, expected.begin() + from);
            EXPECT_EQ(dst, expected); // nothing outside [from, to) is touched
        }
    }
}

} // namespace
