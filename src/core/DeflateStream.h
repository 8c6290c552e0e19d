#pragma once
// Joining independently compressed deflate streams (RFC 1951) into one, so that parts
// of a buffer can be compressed on several threads and still form the single zlib
// stream a PNG needs. Every part but the last is made non-final: the final flag of its
// last block is cleared and an empty stored block brings the stream to a byte
// boundary, where the next part's blocks can follow as they are.

#include <cstdint>
#include <vector>

// Makes the complete raw deflate stream in `stream` non-final. Walks the stream's
// blocks to find its last one; false (stream unchanged) when it is malformed or
// truncated.
bool MakeDeflateStreamNonFinal(std::vector<std::uint8_t>& stream);
