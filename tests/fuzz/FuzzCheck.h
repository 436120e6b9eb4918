#pragma once
// A property a fuzz target checks: a violation stops the run with the input
// kept, as a crash would.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                        \
    do {                                                                                                             \
        if (!(condition)) {                                                                                          \
            std::fprintf(stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__, __LINE__);                \
            std::abort();                                                                                            \
        }                                                                                                            \
    } while (false)
