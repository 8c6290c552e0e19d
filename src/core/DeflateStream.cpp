#include "core/DeflateStream.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

namespace {
constexpr int kMaxCodeBits = 15;
constexpr int kLitLenSymbols = 288;
constexpr int kDistSymbols = 32;

// Least-significant-bit-first reader with bounds checks; reading past the end fails.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    bool Need(int n) {
        while (FCount < n) {
            if (FNext >= FSize) return false;
            FBits |= std::uint64_t(FData[FNext++]) << FCount;
            FCount += 8;
        }
        return true;
    }
    std::uint32_t Peek(int n) const { return std::uint32_t(FBits & ((std::uint64_t(1) << n) - 1)); }
    void Drop(int n) {
        FBits >>= n;
        FCount -= n;
    }
    bool Read(int n, std::uint32_t& value) {
        if (!Need(n)) return false;
        value = Peek(n);
        Drop(n);
        return true;
    }
    // Bits consumed so far.
    std::size_t Position() const { return FNext * 8 - std::size_t(FCount); }
    bool AlignAndSkip(std::size_t bytes) {
        Drop(FCount % 8);
        // Whole bytes still buffered are given back before skipping.
        const std::size_t pos = FNext - std::size_t(FCount / 8);
        if (pos + bytes > FSize) return false;
        FNext = pos + bytes;
        FBits = 0;
        FCount = 0;
        return true;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FNext = 0;
    std::uint64_t FBits = 0;
    int FCount = 0;
};

// Canonical Huffman decoding (codes are stored bit-reversed in the stream). Codes of up
// to kFastBits bits decode through a table indexed by the next kFastBits bits
// (entry = symbol << 4 | length, 0 for a longer code's prefix); the rare longer ones
// decode bit by bit. A small table matters: streams can have a thousand blocks, each
// with its own codes.
class HuffmanTable {
public:
    static constexpr int kFastBits = 10;

    bool Build(const std::uint8_t* lengths, int count) {
        FCount.fill(0);
        for (int s = 0; s < count; ++s)
            ++FCount[lengths[s]];
        FCount[0] = 0;
        // Over-subscribed codes are malformed; incomplete ones are allowed (a single
        // distance code, for instance) and leave the missing codes undecodable.
        int left = 1;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            left = left * 2 - FCount[len];
            if (left < 0) return false;
        }
        // Symbols ordered by code length, then by value: the canonical code order.
        std::array<int, kMaxCodeBits + 2> offset{};
        for (int len = 1; len <= kMaxCodeBits; ++len)
            offset[len + 1] = offset[len] + FCount[len];
        for (int s = 0; s < count; ++s)
            if (lengths[s] != 0) FSymbols[std::size_t(offset[lengths[s]]++)] = std::uint16_t(s);

        FFast.fill(0);
        int code = 0, index = 0;
        for (int len = 1; len <= kFastBits; ++len, code <<= 1) {
            for (int k = 0; k < FCount[len]; ++k, ++code, ++index) {
                int reversed = 0;
                for (int i = 0; i < len; ++i)
                    reversed |= ((code >> i) & 1) << (len - 1 - i);
                for (int fill = reversed; fill < (1 << kFastBits); fill += 1 << len)
                    FFast[std::size_t(fill)] =
                        std::uint16_t(FSymbols[std::size_t(index)] << 4 | len);
            }
        }
        return true;
    }

    // Symbol of the next code, or -1 for bits that are no code.
    int Decode(BitReader& in) const {
        in.Need(kMaxCodeBits); // near the end fewer bits may remain; the length checks cover it
        const std::uint32_t bits = in.Peek(kMaxCodeBits);
        const std::uint16_t e = FFast[bits & ((1u << kFastBits) - 1)];
        if (e != 0) return in.Need(e & 15) ? (in.Drop(e & 15), e >> 4) : -1;
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            code |= int((bits >> (len - 1)) & 1);
            const int count = FCount[len];
            if (code - first < count) {
                if (!in.Need(len)) return -1;
                in.Drop(len);
                return FSymbols[std::size_t(index + code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<int, kMaxCodeBits + 1> FCount{};
    std::array<std::uint16_t, kLitLenSymbols> FSymbols{};
    std::array<std::uint16_t, 1 << kFastBits> FFast{};
};

constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                     4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                     9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes the symbols of one Huffman block up to its end-of-block code.
bool SkipSymbols(BitReader& in, const HuffmanTable& litLen, const HuffmanTable& dist) {
    for (;;) {
        const int sym = litLen.Decode(in);
        if (sym < 0 || sym > 285) return false;
        if (sym < 256) continue;
        if (sym == 256) return true;
        std::uint32_t extra;
        if (!in.Read(kLengthExtra[std::size_t(sym - 257)], extra)) return false;
        const int d = dist.Decode(in);
        if (d < 0 || d >= 30 || !in.Read(kDistExtra[std::size_t(d)], extra)) return false;
    }
}

bool ReadDynamicTables(BitReader& in, HuffmanTable& litLen, HuffmanTable& dist) {
    static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint32_t hlit, hdist, hclen;
    if (!in.Read(5, hlit) || !in.Read(5, hdist) || !in.Read(4, hclen)) return false;
    hlit += 257;
    hdist += 1;
    hclen += 4;
    if (hlit > 286 || hdist > 30) return false;
    std::array<std::uint8_t, 19> codeLengths{};
    for (std::uint32_t i = 0; i < hclen; ++i) {
        std::uint32_t len;
        if (!in.Read(3, len)) return false;
        codeLengths[kOrder[i]] = std::uint8_t(len);
    }
    HuffmanTable lengthCode;
    if (!lengthCode.Build(codeLengths.data(), 19)) return false;
    std::array<std::uint8_t, kLitLenSymbols + kDistSymbols> lengths{};
    for (std::uint32_t i = 0; i < hlit + hdist;) {
        const int sym = lengthCode.Decode(in);
        if (sym < 0) return false;
        if (sym < 16) {
            lengths[i++] = std::uint8_t(sym);
            continue;
        }
        std::uint32_t repeat;
        std::uint8_t value = 0;
        if (sym == 16) {
            if (i == 0 || !in.Read(2, repeat)) return false;
            value = lengths[i - 1];
            repeat += 3;
        } else if (sym == 17) {
            if (!in.Read(3, repeat)) return false;
            repeat += 3;
        } else {
            if (!in.Read(7, repeat)) return false;
            repeat += 11;
        }
        if (i + repeat > hlit + hdist) return false;
        while (repeat-- > 0)
            lengths[i++] = value;
    }
    return litLen.Build(lengths.data(), int(hlit)) && dist.Build(lengths.data() + hlit, int(hdist));
}

void BuildFixedTables(HuffmanTable& litLen, HuffmanTable& dist) {
    std::array<std::uint8_t, kLitLenSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    litLen.Build(lengths.data(), kLitLenSymbols);
    std::array<std::uint8_t, kDistSymbols> distLengths;
    distLengths.fill(5);
    dist.Build(distLengths.data(), kDistSymbols);
}

// Bit positions of the last block's header and of the stream's end.
struct StreamEnd {
    std::size_t finalHeaderBit = 0;
    std::size_t endBit = 0;
};

bool FindEnd(const std::vector<std::uint8_t>& stream, StreamEnd& end) {
    BitReader in(stream.data(), stream.size());
    auto litLen = std::make_unique<HuffmanTable>();
    auto dist = std::make_unique<HuffmanTable>();
    for (;;) {
        const std::size_t header = in.Position();
        std::uint32_t isFinal, type;
        if (!in.Read(1, isFinal) || !in.Read(2, type)) return false;
        if (type == 0) {
            std::uint32_t len, nlen;
            if (!in.AlignAndSkip(0) || !in.Read(16, len) || !in.Read(16, nlen) ||
                (len ^ 0xFFFF) != nlen || !in.AlignAndSkip(len))
                return false;
        } else if (type == 1 || type == 2) {
            if (type == 1)
                BuildFixedTables(*litLen, *dist);
            else if (!ReadDynamicTables(in, *litLen, *dist))
                return false;
            if (!SkipSymbols(in, *litLen, *dist)) return false;
        } else {
            return false;
        }
        if (isFinal) {
            end.finalHeaderBit = header;
            end.endBit = in.Position();
            return true;
        }
    }
}
} // namespace

bool MakeDeflateStreamNonFinal(std::vector<std::uint8_t>& stream) {
    StreamEnd end;
    if (!FindEnd(stream, end)) return false;
    stream[end.finalHeaderBit / 8] &= std::uint8_t(~(1u << (end.finalHeaderBit % 8)));
    // An empty stored block: three zero header bits after the end, then LEN 0 and
    // NLEN 0xFFFF at the next byte boundary (what a zlib sync flush writes).
    const std::size_t headerEnd = end.endBit + 3;
    const std::size_t alignedBytes = (headerEnd + 7) / 8;
    stream.resize(alignedBytes); // drops anything after the stream's last byte
    // The padding bits after the end (now the stored block's header) must be zero.
    if (end.endBit % 8 != 0) stream[end.endBit / 8] &= std::uint8_t((1u << (end.endBit % 8)) - 1);
    stream.insert(stream.end(), {0x00, 0x00, 0xFF, 0xFF});
    return true;
}
