#pragma once

#include "marks/progress_steps.h"

#include <algorithm>
#include <cstring>
#include <limits>

template <typename Flush>
void TMarksRunDecoder::Feed(const std::uint8_t* runs, std::size_t n, TProgressSteps* progress,
                            Flush&& flush) {
    std::uint8_t* codes = Codes.data();
    // The loop keeps its state in locals: it runs once a run byte, millions of times.
    std::int64_t position = Position;
    std::int64_t chunkStart = ChunkStart;
    // Without a progress panel no percentage is ever due, not even for a run past the end.
    std::int64_t shownNext =
        progress != nullptr ? progress->Threshold() : std::numeric_limits<std::int64_t>::max();
    std::size_t k = 0;
    while (k < n && !IsStopped) {
        // As many run bytes as cannot reach the block's end, the document's end or the next
        // percentage (a run covers at most 32 positions) go through without any of those checks.
        const std::int64_t room =
            std::min({chunkStart + ChunkPositions, Size, shownNext}) - position;
        const std::size_t safe =
            std::min(n - k, static_cast<std::size_t>(std::max<std::int64_t>(room, 0) / MaxRunLength));
        position = UnpackRuns(runs + k, safe, codes - chunkStart, position);
        k += safe;
        if (k == n) {
            break;
        }
        // One run byte with every check.
        const std::uint8_t run = runs[k++];
        const std::int64_t length = (run >> 3) + 1;
        const auto code = static_cast<std::uint8_t>(run & 7);
        std::uint8_t* at = codes + (position - chunkStart);
        if (position + length <= Size) {
            std::memset(at, code, MaxRunLength);
        } else {
            if (position < Size) {
                std::memset(at, code, static_cast<std::size_t>(Size - position));
            }
            IsStopped = true;
        }
        position += length;
        if (position - chunkStart >= ChunkPositions && !IsStopped) {
            flush(chunkStart, codes, ChunkPositions);
            const std::int64_t over = position - chunkStart - ChunkPositions;
            std::memmove(codes, codes + ChunkPositions, static_cast<std::size_t>(over));
            chunkStart += ChunkPositions;
        }
        if (position >= shownNext) {
            // A run past the end counts on, but the panel never shows more than the whole.
            progress->Sample(std::min(position, Size));
            shownNext = progress->Threshold();
        }
    }
    Position = position;
    ChunkStart = chunkStart;
}

template <typename Flush> void TMarksRunDecoder::Finish(Flush&& flush) {
    const std::int64_t end = End();
    if (end > ChunkStart) {
        flush(ChunkStart, Codes.data(), end - ChunkStart);
    }
    ChunkStart = end;
}
