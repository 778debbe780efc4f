#pragma once
// Marks a function whose loops walk fixed tables or pixels, not the input: the fuzz build's
// coverage of it, comparison by comparison, would teach the fuzzer nothing and cost most of a
// run. The sanitizers still check it. Its loops call nothing inline, not even a container's
// operator[]: clang does not inline a counted function into an uncounted one, so each such
// call would be counted, comparison by comparison, at every pixel.
#if defined(__clang__)
#define TB_NO_FUZZ_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define TB_NO_FUZZ_COVERAGE
#endif
