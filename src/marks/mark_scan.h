#pragma once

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
std::int64_t FindLastDifference(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                                std::int64_t to);
std::int64_t CountDifferences(const std::uint8_t* a, const std::uint8_t* b, std::int64_t from,
                              std::int64_t to);

} // namespace MarkScan
