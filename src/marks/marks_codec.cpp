#include "marks/marks_codec.h"

#include "core/byte_document.h"
#include "marks/mark_scan.h"
#include "marks/progress_steps.h"

#include <cstring>
#include <new>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <array>

namespace {

#if defined(__SSE2__)
// Bit i set when the code at p + i differs from the one before it.
inline unsigned ChangeMask(const std::uint8_t* p) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 1));
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before))) & 0xFFFF;
}
#endif

// Writes the run bytes of positions that all carry code c, 32 positions a run.
inline std::uint8_t* EmitStretch(std::uint8_t* out, std::int64_t length, std::uint8_t c) {
    for (; length > MaxRunLength; length -= MaxRunLength) {
        *out++ = static_cast<std::uint8_t>((MaxRunLength - 1) << 3 | c);
    }
    *out++ = static_cast<std::uint8_t>((length - 1) << 3 | c);
    return out;
}

} // namespace

TEncodedMarks::TEncodedMarks(std::size_t capacity) {
    // Fresh memory in large pages where the system offers them: a file of millions of run bytes
    // would otherwise spend more time in page faults than in its encoding.
    constexpr std::size_t Large = 2 * 1024 * 1024;
    Mapped = (capacity + Large - 1) / Large * Large;
    void* p = ::mmap(nullptr, Mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    ::madvise(p, Mapped, MADV_HUGEPAGE);
    Bytes = static_cast<std::uint8_t*>(p);
}

TEncodedMarks::~TEncodedMarks() {
    if (Bytes != nullptr) {
        ::munmap(Bytes, Mapped);
    }
}

TEncodedMarks::TEncodedMarks(TEncodedMarks&& other) noexcept
    : Bytes(other.Bytes), Size(other.Size), Mapped(other.Mapped) {
    other.Bytes = nullptr;
}

std::int64_t LastMarkedPosition(const TByteDocument& document) {
    std::int64_t last = -1;
    // Spans without marks are passed over at once.
    document.Backward(0, document.Size(), [&](const TSpan& s) {
        if (s.Marks != nullptr) {
            const std::int64_t i = MarkScan::FindLastNonZero(s.Marks, 0, s.Length);
            if (i >= 0) {
                last = s.Position + i;
                return false;
            }
        }
        return true;
    });
    return last;
}

TEncodedMarks EncodeMarksFile(const TByteDocument& document, TProgressSteps* progress) {
    const std::int64_t n = LastMarkedPosition(document) + 1; // the positions the runs cover
    // At most one run byte a position; pages of the bound that no run byte needs are not used.
    TEncodedMarks file(MarksFileIdentLength + static_cast<std::size_t>(n));
    std::memcpy(file.Bytes, MarksFileIdent, MarksFileIdentLength);
    std::uint8_t* out = file.Bytes + MarksFileIdentLength;
    if (n > 0) {
        // A stretch of equal codes, from start on, ends where the code changes.
        std::int64_t start = 0;
        std::uint8_t code = document.MarkAt(0);
        document.Forward(0, n, [&](const TSpan& s) {
            // The state in locals while the span is encoded: the run bytes written through o
            // would otherwise make the compiler reload it after every one.
            std::uint8_t* o = out;
            std::int64_t from = start;
            std::uint8_t c = code;
            const auto changeAt = [&](std::int64_t p, std::uint8_t next) {
                o = EmitStretch(o, p - from, c);
                from = p;
                c = next;
                if (progress != nullptr && p - 1 >= progress->Threshold()) {
                    progress->Pass(p - 1);
                }
            };
            const std::uint8_t* marks = s.Marks;
            if (marks == nullptr) {
                // No marks: one stretch of code 0 as far as it goes.
                if (c != 0) {
                    changeAt(s.Position, 0);
                }
            } else {
                if (marks[0] != c) {
                    changeAt(s.Position, marks[0]);
                }
                // Inside the span, changes are found sixteen positions a step.
                std::int64_t b = 1;
#if defined(__SSE2__)
                for (; b + 16 <= s.Length; b += 16) {
                    for (unsigned mask = ChangeMask(marks + b); mask != 0; mask &= mask - 1) {
                        const std::int64_t i = b + __builtin_ctz(mask);
                        changeAt(s.Position + i, marks[i]);
                    }
                }
#endif
                for (; b < s.Length; ++b) {
                    if (marks[b] != marks[b - 1]) {
                        changeAt(s.Position + b, marks[b]);
                    }
                }
            }
            out = o;
            start = from;
            code = c;
            return true;
        });
        out = EmitStretch(out, n - start, code);
        if (progress != nullptr) {
            progress->Pass(n - 1);
        }
    }
    file.Size = static_cast<std::size_t>(out - file.Bytes);
    return file;
}

namespace {

std::int64_t UnpackRunsPlain(const std::uint8_t* runs, std::size_t count, std::uint8_t* base,
                             std::int64_t position) {
#if defined(__SSE2__)
    alignas(16) static const auto patterns = [] {
        std::array<std::array<std::uint8_t, 16>, 8> p{};
        for (std::size_t c = 0; c < p.size(); ++c) {
            p[c].fill(static_cast<std::uint8_t>(c));
        }
        return p;
    }();
#endif
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t run = runs[k];
        std::uint8_t* at = base + position;
#if defined(__SSE2__)
        const __m128i fill =
            _mm_load_si128(reinterpret_cast<const __m128i*>(patterns[run & 7].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), fill);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16), fill);
#else
        std::memset(at, run & 7, MaxRunLength);
#endif
        position += (run >> 3) + 1;
    }
    return position;
}

#if defined(__x86_64__)
// One 32-byte store a run byte where the processor has them.
__attribute__((target("avx2"))) std::int64_t UnpackRunsAvx2(const std::uint8_t* runs,
                                                             std::size_t count,
                                                             std::uint8_t* base,
                                                             std::int64_t position) {
    __m256i patterns[8];
    for (int c = 0; c < 8; ++c) {
        patterns[c] = _mm256_set1_epi8(static_cast<char>(c));
    }
    std::size_t k = 0;
    // Four runs a step: their offsets are summed beside the position, which then moves once.
    for (; k + 4 <= count; k += 4) {
        const std::uint8_t r0 = runs[k], r1 = runs[k + 1], r2 = runs[k + 2], r3 = runs[k + 3];
        const std::int64_t o1 = (r0 >> 3) + 1;
        const std::int64_t o2 = o1 + (r1 >> 3) + 1;
        const std::int64_t o3 = o2 + (r2 >> 3) + 1;
        const std::int64_t o4 = o3 + (r3 >> 3) + 1;
        std::uint8_t* at = base + position;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), patterns[r0 & 7]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + o1), patterns[r1 & 7]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + o2), patterns[r2 & 7]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + o3), patterns[r3 & 7]);
        position += o4;
    }
    for (; k < count; ++k) {
        const std::uint8_t run = runs[k];
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(base + position), patterns[run & 7]);
        position += (run >> 3) + 1;
    }
    return position;
}
#endif

} // namespace

std::int64_t UnpackRuns(const std::uint8_t* runs, std::size_t count, std::uint8_t* base,
                        std::int64_t position) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        return UnpackRunsAvx2(runs, count, base, position);
    }
#endif
    return UnpackRunsPlain(runs, count, base, position);
}

TMarksRunDecoder::TMarksRunDecoder(std::int64_t size)
    : Size(size), Codes(static_cast<std::size_t>(ChunkPositions + MaxRunLength)) {}

std::int64_t TMarksRunDecoder::End() const {
    return std::min(Position, Size);
}
