#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// A document taken from the input: up to maxSize bytes, filled with fill where the input runs
// out, and a mark code of 0..maxMark for each byte.
struct TFuzzDocument {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::uint8_t> Marks;
};

inline TFuzzDocument ConsumeDocument(FuzzedDataProvider& in, std::size_t maxSize, std::uint8_t fill,
                                     int maxMark) {
    const std::size_t size = in.ConsumeIntegralInRange<std::size_t>(0, maxSize);
    TFuzzDocument d{in.ConsumeBytes<std::uint8_t>(size), std::vector<std::uint8_t>(size)};
    d.Bytes.resize(size, fill);
    for (std::uint8_t& m : d.Marks) {
        m = static_cast<std::uint8_t>(in.ConsumeIntegralInRange(0, maxMark));
    }
    return d;
}
