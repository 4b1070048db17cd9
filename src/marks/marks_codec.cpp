#include "marks/marks_codec.h"

#include "marks/mark_scan.h"
#include "marks/progress_steps.h"

#include <cstring>

namespace {

// Positions from j on (at most limit of them) that carry code c.
inline std::int64_t RunLength(const std::uint8_t* m, std::int64_t j, std::int64_t limit,
                              std::uint8_t c) {
    if (limit == MaxRunLength) {
        // Eight positions at a time: the first byte that differs from c ends the run.
        const std::uint64_t pattern = 0x0101010101010101ULL * c;
        for (int w = 0; w < MaxRunLength; w += 8) {
            std::uint64_t word;
            std::memcpy(&word, m + j + w, sizeof word);
            const std::uint64_t differ = word ^ pattern;
            if (differ != 0) {
                return w + __builtin_ctzll(differ) / 8;
            }
        }
        return MaxRunLength;
    }
    std::int64_t r = 1;
    while (r < limit && m[j + r] == c) {
        ++r;
    }
    return r;
}

} // namespace

std::int64_t LastMarkedPosition(const std::uint8_t* marks, std::int64_t size) {
    return marks == nullptr ? -1 : MarkScan::FindLastNonZero(marks, 0, size);
}

std::vector<std::uint8_t> EncodeMarksFile(const std::uint8_t* marks, std::int64_t size,
                                          TProgressSteps* progress) {
    std::vector<std::uint8_t> file(MarksFileIdent, MarksFileIdent + MarksFileIdentLength);
    const std::int64_t last = LastMarkedPosition(marks, size);
    if (last < 0) {
        return file;
    }
    std::size_t k = file.size();
    file.resize(k + 65536);
    for (std::int64_t j = 0; j <= last;) {
        const std::uint8_t c = marks[j];
        const std::int64_t limit = std::min<std::int64_t>(MaxRunLength, last + 1 - j);
        const std::int64_t r = RunLength(marks, j, limit, c);
        if (k == file.size()) {
            file.resize(file.size() * 2);
        }
        file[k++] = static_cast<std::uint8_t>((r - 1) << 3 | c);
        j += r;
        if (progress != nullptr && j - 1 >= progress->Threshold()) {
            progress->Pass(j - 1);
        }
    }
    file.resize(k);
    return file;
}

TMarksRunDecoder::TMarksRunDecoder(std::int64_t size)
    : Size(size), Codes(static_cast<std::size_t>(ChunkPositions + MaxRunLength)) {}

std::int64_t TMarksRunDecoder::End() const {
    return std::min(Position, Size);
}
