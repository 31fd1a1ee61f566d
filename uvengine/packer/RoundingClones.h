#pragma once
// The placement's innermost functions round coordinates to grid cells at every step. Without SSE4.1 a
// rounding takes a dozen instructions instead of one, which cost a sixth of a pack of many small charts.
// Such functions are built twice on x86-64 with GCC, once for SSE4.1 and once for any processor, and the
// loader picks the one the processor runs; both round exactly alike. The sanitizer builds keep one
// version: they check the code, not its speed.

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PACKER_ROUNDING_CLONES __attribute__((target_clones("sse4.1", "default")))
#else
#define PACKER_ROUNDING_CLONES
#endif
