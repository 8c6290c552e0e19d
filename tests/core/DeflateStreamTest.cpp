// Joined deflate streams must inflate (zlib, raw mode) to the joined inputs.
#include "core/DeflateStream.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& data, int level) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(c, data.size()));
    out.resize(libdeflate_deflate_compress(c, data.data(), data.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Raw inflate of the whole stream; false unless it ends exactly with a final block.
bool Inflate(const Bytes& stream, Bytes& out) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    int rc = Z_OK;
    std::uint8_t buffer[65536];
    while (rc == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
    }
    const bool ok = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return ok;
}

Bytes Sample(const std::string& kind, std::size_t size, std::uint32_t seed) {
    Bytes b(size);
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    if (kind == "matches") { // copies of every length from distances up to 32 KiB
        for (std::size_t i = 0; i < size;) {
            const std::uint32_t r = next();
            if (i < 300 || r % 3 == 0) {
                b[i++] = std::uint8_t(r >> 24);
                continue;
            }
            const std::size_t len = std::min<std::size_t>(3 + (r >> 8) % 256, size - i);
            const std::size_t dist = 1 + (r >> 16) % std::min<std::size_t>(i, 32768);
            for (std::size_t k = 0; k < len; ++k, ++i)
                b[i] = b[i - dist];
        }
        return b;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t r = next();
        if (kind == "zeros")
            b[i] = 0;
        else if (kind == "random")
            b[i] = std::uint8_t(r >> 24);
        else if (kind == "text")
            b[i] = std::uint8_t("the quick brown fox jumps over the lazy dog "[(r >> 20) % 44]);
        else // runs of noise and of a short cycle, so blocks of every kind appear
            b[i] = (i / 5000) % 3 == 0 ? std::uint8_t(r >> 24) : std::uint8_t((i / 7) % 13 + 'a');
    }
    return b;
}

TEST(DeflateStream, JoinedStreamsInflateToTheJoinedInputs) {
    struct Case {
        std::string kind;
        std::vector<std::size_t> parts; // sizes
    };
    const Case cases[] = {
        {"text", {1, 1}},
        {"text", {0, 100}},
        {"text", {37, 5, 900}},
        {"zeros", {1 << 20, 1000}},
        {"random", {300000, 70000}},
        {"mixed", {2000000, 1500000}},
        {"mixed", {123457, 9, 654321}},
        {"matches", {400000, 300000}},
    };
    std::set<std::size_t> growths;
    for (const Case& c : cases)
        for (const int level : {1, 6, 12}) {
            SCOPED_TRACE(testing::Message() << c.kind << " level " << level);
            Bytes joined, expected;
            for (std::size_t i = 0; i < c.parts.size(); ++i) {
                const Bytes data = Sample(c.kind, c.parts[i], std::uint32_t(i + 7));
                Bytes stream = Compress(data, level);
                if (i + 1 < c.parts.size()) {
                    const std::size_t before = stream.size();
                    ASSERT_TRUE(MakeDeflateStreamNonFinal(stream));
                    growths.insert(stream.size() - before);
                }
                joined.insert(joined.end(), stream.begin(), stream.end());
                expected.insert(expected.end(), data.begin(), data.end());
            }
            Bytes inflated;
            ASSERT_TRUE(Inflate(joined, inflated));
            EXPECT_TRUE(inflated == expected);
        }
    // Streams that ended early in their last byte (4 bytes added) and ones whose
    // stored-block header needed another byte (5) both occurred.
    EXPECT_EQ(growths, (std::set<std::size_t>{4, 5}));
}

// Decoders ignore the bits after a stream's end, so they may hold anything; once
// the stream is continued they become the next block's header and must be cleared.
TEST(DeflateStream, SetPaddingBitsAreCleared) {
    int exercised = 0;
    for (std::size_t size = 10; size < 40; ++size) {
        const Bytes data = Sample("text", size, 3);
        Bytes stream = Compress(data, 6);
        // Set every high bit of the last byte that zlib shows to be padding.
        for (int bit = 7; bit >= 1; --bit) {
            Bytes trial = stream;
            trial.back() |= std::uint8_t(1u << bit);
            Bytes out;
            if (!Inflate(trial, out) || out != data) break;
            stream = trial;
            if (bit == 7) ++exercised;
        }
        ASSERT_TRUE(MakeDeflateStreamNonFinal(stream));
        const Bytes tail = Compress(data, 1);
        stream.insert(stream.end(), tail.begin(), tail.end());
        Bytes expected = data, inflated;
        expected.insert(expected.end(), data.begin(), data.end());
        ASSERT_TRUE(Inflate(stream, inflated));
        EXPECT_TRUE(inflated == expected);
    }
    EXPECT_GT(exercised, 0);
}

TEST(DeflateStream, MalformedStreamsAreLeftAlone) {
    const Bytes good = Compress(Sample("mixed", 50000, 7), 6);
    Bytes truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    const Bytes truncatedCopy = truncated;
    EXPECT_FALSE(MakeDeflateStreamNonFinal(truncated));
    EXPECT_EQ(truncated, truncatedCopy);
    Bytes reservedType = {0x07}; // final block of the reserved type 3
    EXPECT_FALSE(MakeDeflateStreamNonFinal(reservedType));
    Bytes badStored = {0x01, 0x05, 0x00, 0x00, 0x00}; // NLEN is not the complement of LEN
    EXPECT_FALSE(MakeDeflateStreamNonFinal(badStored));
    Bytes empty;
    EXPECT_FALSE(MakeDeflateStreamNonFinal(empty));
}

// Every cut of a stream fails cleanly, wherever it falls (in a header, a code table,
// a long code, a length's extra bits), and only the whole stream is accepted.
TEST(DeflateStream, EveryTruncationIsRefused) {
    for (const char* kind : {"matches", "mixed"}) {
        const Bytes whole = Compress(Sample(kind, 6000, 11), 6);
        for (std::size_t n = 0; n < whole.size(); ++n) {
            Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            EXPECT_FALSE(MakeDeflateStreamNonFinal(cut)) << kind << " cut at " << n;
        }
        Bytes full = whole;
        EXPECT_TRUE(MakeDeflateStreamNonFinal(full)) << kind;
    }
}

} // namespace
