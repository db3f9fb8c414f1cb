// Which version of the vector routines a build compiles. Each routine that
// uses SSE2 has a plain version beside it that gives the same bytes: the
// SSE2 one where the compiler targets SSE2 (every x86-64 machine), the plain
// one everywhere else, and on x86 too when SHOW_PLAIN_VECTORS is defined
// (the CMake option of that name), so that both can be held to the same
// frames on one machine.
#pragma once

#if defined(__SSE2__) && !defined(SHOW_PLAIN_VECTORS)
#define SHOW_SSE2 1
#else
#define SHOW_SSE2 0
#endif
