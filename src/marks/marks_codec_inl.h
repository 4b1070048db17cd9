#pragma once

#include "marks/progress_steps.h"

#include <algorithm>
#include <cstring>

template <typename Flush>
void TMarksRunDecoder::Feed(const std::uint8_t* runs, std::size_t n, TProgressSteps* progress,
                            Flush&& flush) {
    std::uint8_t* codes = Codes.data();
    for (std::size_t k = 0; k < n && !IsStopped; ++k) {
        const std::uint8_t run = runs[k];
        const std::int64_t length = (run >> 3) + 1;
        const auto code = static_cast<std::uint8_t>(run & 7);
        if (Position + length <= Size) {
            // Always 32 bytes: one fixed-size store; the room behind the block takes the excess.
            std::memset(codes + (Position - ChunkStart), code, MaxRunLength);
        } else {
            if (Position < Size) {
                std::memset(codes + (Position - ChunkStart), code,
                            static_cast<std::size_t>(Size - Position));
            }
            IsStopped = true;
        }
        Position += length;
        if (Position - ChunkStart >= ChunkPositions && !IsStopped) {
            flush(ChunkStart, codes, ChunkPositions);
            const std::int64_t over = Position - ChunkStart - ChunkPositions;
            std::memmove(codes, codes + ChunkPositions, static_cast<std::size_t>(over));
            ChunkStart += ChunkPositions;
        }
        if (progress != nullptr && std::min(Position, Size) >= progress->Threshold()) {
            // A run past the end counts on, but the panel never shows more than the whole.
            progress->Sample(std::min(Position, Size));
        }
    }
}

template <typename Flush> void TMarksRunDecoder::Finish(Flush&& flush) {
    const std::int64_t end = End();
    if (end > ChunkStart) {
        flush(ChunkStart, Codes.data(), end - ChunkStart);
    }
    ChunkStart = end;
}
