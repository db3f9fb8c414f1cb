// The run-length code of data.dt1's stream. A byte up to 0xE0 stands for
// itself; a byte above it is a run code, whose low five bits tell how many
// copies of the byte after it (its value, whatever that byte is) follow. A
// run code at the very end of the stream has lost its value and decodes to
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of output the decoder needs for a stream of `size` bytes decoded
// up to `limit`: it stores runs and literals in wider pieces than they are,
// and goes past the limit by some bytes before it stops.
size_t RunLengthRoom(size_t size, size_t limit);

// Decodes the stream `in`, `size` bytes, into `out` (RunLengthRoom bytes),
// stopping once more than `limit` bytes are decoded; returns the count.
size_t DecodeRunLengthStream(const uint8_t* in, size_t size, uint8_t* out, size_t limit);
