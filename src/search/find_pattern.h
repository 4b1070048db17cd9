#pragma once

#include <cstdint>
#include <functional>

class TByteDocument;

// Upper-casing of the 8-bit character set for a search without case: 61-7A, E0-F6 and F8-FE
// lose 20; every other byte, DF, F7 and FF among them, stays as it is.
constexpr std::uint8_t FoldByte(std::uint8_t b) {
    const bool lower = (b >= 0x61 && b <= 0x7A) || (b >= 0xE0 && b <= 0xFE && b != 0xF7);
    return lower ? static_cast<std::uint8_t>(b - 0x20) : b;
}

// The first position of pattern (length bytes) in data (size bytes), or -1.
//
// Forward, the candidates are start (0 when start is negative), start + 1, ..., size - length;
// backward they are min(start, size - length) and each position below it down to 0. The first
// candidate where every byte agrees is the hit, so a hit always lies wholly inside data. With fold,
// both sides are compared through FoldByte. An empty pattern, an empty or absent buffer, or a start
// that leaves no candidate give -1. Nothing is read outside data and pattern, and data is never
// copied.
std::int64_t FindPattern(const std::uint8_t* data, std::int64_t size, const std::uint8_t* pattern,
                         std::int64_t length, std::int64_t start, bool backward, bool fold);

// FindPattern over the document's bytes, read span by span where they lie: the same candidates
// in the same order, so the same first hit, as on one flat block of the same bytes, whichever
// spans a hit straddles.
std::int64_t FindInDocument(const TByteDocument& doc, const std::uint8_t* pattern,
                            std::int64_t length, std::int64_t start, bool backward, bool fold);

// The hits that FindInDocument gives again and again, each search after the first starting behind
// the previous hit (forward at hit + length, backward at hit - length, so that no two overlap),
// passed to f in that order until f answers false or no hit is left. One walk over the spans
// instead of a new search for every hit.
void FindEachInDocument(const TByteDocument& doc, const std::uint8_t* pattern, std::int64_t length,
                        std::int64_t start, bool backward, bool fold,
                        const std::function<bool(std::int64_t)>& f);
