#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A document taken from the input: up to maxSize bytes, filled with fill where the input runs
// out, a mark code of 0..maxMark for each byte, and the store's chunk size for it.
struct TFuzzDocument {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Marks;
    // 0: the default; a tiny one puts span boundaries all over (set on the empty document).
    std::int64_t ChunkSize = 0;
};

inline TFuzzDocument ConsumeDocument(FuzzedDataProvider& in, std::size_t maxSize, std::uint8_t fill,
                                     int maxMark) {
    const std::size_t size = in.ConsumeIntegralInRange<std::size_t>(0, maxSize);
    TFuzzDocument d{in.ConsumeBytes<std::uint8_t>(size), std::vector<std::uint8_t>(size)};
    d.Bytes.resize(size, fill);
    for (std::uint8_t& m : d.Marks) {
        m = static_cast<std::uint8_t>(in.ConsumeIntegralInRange(0, maxMark));
    }
    if (in.ConsumeBool()) {
        d.ChunkSize = in.ConsumeIntegralInRange<std::int64_t>(1, 64);
    }
    return d;
}
