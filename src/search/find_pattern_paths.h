#pragma once

#include <cstdint>
#include <functional>

class TByteDocument;

// FindPattern, FindInDocument and FindEachInDocument by a chosen way, so that the tests can hold
// every way the processor can run to the same results: the linear search alone (where the
// filtering searches turn when they have to), or filtering with plain C++, with SSE2 or with
// AVX2. The searches themselves filter with the widest instructions available.
namespace FindPatternPaths {

enum class TPath { Linear, Portable, Sse2, Avx2 };

bool Available(TPath path);

std::int64_t FindWith(TPath path, const std::uint8_t* data, std::int64_t size,
                      const std::uint8_t* pattern, std::int64_t length, std::int64_t start,
                      bool backward, bool fold);
std::int64_t FindInDocumentWith(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                                std::int64_t length, std::int64_t start, bool backward, bool fold);
void FindEachInDocumentWith(TPath path, const TByteDocument& doc, const std::uint8_t* pattern,
                            std::int64_t length, std::int64_t start, bool backward, bool fold,
                            const std::function<bool(std::int64_t)>& f);

} // namespace FindPatternPaths
