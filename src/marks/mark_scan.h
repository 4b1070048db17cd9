#pragma once

#include <cstddef>
#include <cstdint>

// Scans over the mark and data blocks at memory speed. Every range is [from, to) with
// 0 <= from <= to; "not found" answers -1.
namespace MarkScan {

std::int64_t FindNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to);
std::int64_t FindLastNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to);
std::int64_t FindByte(const std::uint8_t* p, std::int64_t from, std::int64_t to, std::uint8_t v);
std::int64_t FindLastByte(const std::uint8_t* p, std::int64_t from, std::int64_t to,
                          std::uint8_t v);
std::int64_t CountNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to);
// The first index where a and b differ, and how many indexes differ.
std::int64_t FindDifference(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                            std::int64_t to);
std::int64_t CountDifferences(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                              std::int64_t to);

// Up to max of the last positions of [from, to) whose byte is not 0 (or where a and b differ),
// newest first, into out; answers how many were found.
std::size_t CollectLastNonZero(const std::uint8_t* p, std::int64_t from, std::int64_t to,
                               std::size_t max, std::int64_t* out);
std::size_t CollectLastDifferences(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                                   std::int64_t to, std::size_t max, std::int64_t* out);
// out[i] := code where a[i] and b[i] differ, 0 where they are equal, for i in [0, n).
void DifferenceCodes(const std::uint8_t* a, const std::uint8_t* b, std::int64_t n,
                     std::uint8_t code, std::uint8_t* out);
// Copies src over dst in [from, to) and answers how many bytes differed.
std::int64_t CopyCountingDifferences(std::uint8_t* dst, const std::uint8_t* src, std::int64_t from,
                                     std::int64_t to);

} // namespace MarkScan
