#pragma once

#include <benchmark/benchmark.h>

#include <vector>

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
