// Inputs the fuzz targets found, kept as cases of the normal suite.

#include "marks/marks_codec.h"
#include "marks/progress_steps.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The run decoder without a progress panel: a run that reaches past the end stops the reading
// as it does with one, instead of asking the missing panel for a percentage.
TEST(MarksRunDecoderRegression, WithoutProgressARunPastTheEndStopsTheReading) {
    struct Case {
        const char* Name;
        std::int64_t Size;
        Bytes Runs;
        Bytes Codes;
        bool Stopped;
    };
    const Case cases[] = {
        {"one position past an empty document", 0, {0x05}, {}, true},
        {"a run over the end", 3, {0x0A, 0x13}, {2, 2, 3}, true},
        {"the run after the one that ends at the end", 4, {0x0A, 0x0B, 0x01}, {2, 2, 3, 3}, true},
        {"runs that end at the end", 4, {0x0A, 0x0B}, {2, 2, 3, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const bool withProgress : {false, true}) {
            TRecordingHost host;
            TProgressSteps progress(host, c.Size, -1);
            TMarksRunDecoder decoder(c.Size);
            Bytes codes;
            const auto flush = [&](std::int64_t from, const std::uint8_t* p, std::int64_t n) {
                EXPECT_EQ(from, static_cast<std::int64_t>(codes.size()));
                codes.insert(codes.end(), p, p + n);
            };
            decoder.Feed(c.Runs.data(), c.Runs.size(), withProgress ? &progress : nullptr, flush);
            decoder.Finish(flush);
            EXPECT_EQ(codes, c.Codes) << withProgress;
            EXPECT_EQ(decoder.Stopped(), c.Stopped) << withProgress;
            EXPECT_EQ(decoder.End(), static_cast<std::int64_t>(c.Codes.size())) << withProgress;
        }
    }
}

} // namespace
