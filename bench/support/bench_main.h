#pragma once

// Runs the benchmarks registered with BENCHMARK() the way every benchmark program of the project
// does: the time zone read once, as the program does at start on Linux, a private preferences
// store, and, for `Widgets`, a widget application on the offscreen platform unless another one is
// asked for. Returns the program's exit code.
enum class BenchApplication { Core, Widgets };

int runBenchmarks(int argc, char** argv, BenchApplication application);
