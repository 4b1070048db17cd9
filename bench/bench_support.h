#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

// Deterministic pseudo-random numbers (a splitmix generator), so that every run measures the
// same data.
struct TRandom {
    std::uint64_t State;
    std::uint64_t Next() {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) {
        return static_cast<std::uint32_t>((Next() >> 32) * n >> 32);
    }
};

// Starts the benchmark library with the repetitions of all rows interleaved at random unless the
// command line says otherwise, so that a slow spell of the machine spreads over the rows instead
// of spoiling a few of them. False when the command line holds an argument nobody knows.
inline bool InitializeInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
