#include "core/DeflateStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {
constexpr int kMaxCodeBits = 15;
constexpr int kLitLenSymbols = 288;
constexpr int kDistSymbols = 32;

// Least-significant-bit-first reader. Refill() tops the buffer up to at least 56 bits
// with one unaligned 8-byte load where the stream allows; bytes past the end read as
// zero, and Overrun() tells when bits past the end have been consumed.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    void Refill() {
        if (FNext + 8 <= FSize) {
            std::uint64_t word;
            std::memcpy(&word, FData + FNext, 8);
            if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
            FBits |= word << FCount;
            FNext += std::size_t(63 - FCount) >> 3;
            FCount |= 56;
            return;
        }
        while (FCount <= 56) {
            const std::uint64_t byte = FNext < FSize ? FData[FNext] : 0;
            FBits |= byte << FCount;
            ++FNext;
            FCount += 8;
        }
    }
    std::uint32_t Peek(int n) const { return std::uint32_t(FBits & ((std::uint64_t(1) << n) - 1)); }
    void Drop(int n) {
        FBits >>= n;
        FCount -= n;
    }
    bool Read(int n, std::uint32_t& value) {
        if (FCount < n) Refill();
        value = Peek(n);
        Drop(n);
        return !Overrun();
    }
    // Bits consumed so far.
    std::size_t Position() const { return FNext * 8 - std::size_t(FCount); }
    bool Overrun() const { return Position() > FSize * 8; }
    bool AlignAndSkip(std::size_t bytes) {
        const std::size_t pos = (Position() + 7) / 8;
        if (pos > FSize || bytes > FSize - pos) return false;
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

// Calls visit(symbol, length, code) for every symbol that has a code, with the
// canonical code bit-reversed as it appears in the stream (RFC 1951, 3.2.2).
template <typename Visit> void ForEachCode(const std::uint8_t* lengths, int count, Visit visit) {
    std::array<int, kMaxCodeBits + 1> counts{};
    for (int s = 0; s < count; ++s)
        ++counts[lengths[s]];
    counts[0] = 0;
    std::array<int, kMaxCodeBits + 1> next{};
    for (int len = 1, code = 0; len <= kMaxCodeBits; ++len) {
        code = (code + counts[len - 1]) << 1;
        next[len] = code;
    }
    for (int s = 0; s < count; ++s) {
        const int len = lengths[s];
        if (len == 0) continue;
        const int code = next[len]++;
        int reversed = 0;
        for (int i = 0; i < len; ++i)
            reversed |= ((code >> i) & 1) << (len - 1 - i);
        visit(s, len, reversed);
    }
}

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
        ForEachCode(lengths, count, [this](int symbol, int len, int reversed) {
            if (len > kFastBits) return;
            for (int fill = reversed; fill < (1 << kFastBits); fill += 1 << len)
                FFast[std::size_t(fill)] = std::uint16_t(symbol << 4 | len);
        });
        return true;
    }

    // Symbol of the next code, or -1 for bits that are no code.
    int Decode(BitReader& in) const {
        in.Refill(); // past the end zeros are read; callers check Overrun()
        const std::uint32_t bits = in.Peek(kMaxCodeBits);
        const std::uint16_t e = FFast[bits & ((1u << kFastBits) - 1)];
        if (e != 0) return in.Drop(e & 15), e >> 4;
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            code |= int((bits >> (len - 1)) & 1);
            const int count = FCount[len];
            if (code - first < count) {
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

// What the walk needs of each code: how many bits a symbol takes in all (its code
// and, for lengths and distances, the extra bits, whose values do not matter) and of
// which kind it is. Indexed by the next kSkipBits bits; codes longer than that, and
// bits that start no code, are left to the canonical decoder (kSlow).
class SkipTable {
public:
    static constexpr int kSkipBits = 11;
    enum Kind : std::uint8_t { kLiteral, kLength, kEnd, kSlow };
    struct Entry {
        std::uint8_t bits;
        Kind kind;
    };

    // extra[s] is the number of extra bits after symbol s; kind[s] its kind.
    void Build(const std::uint8_t* lengths, int count, const std::uint8_t* extra,
               const Kind* kinds) {
        FEntries.fill(Entry{0, kSlow});
        ForEachCode(lengths, count, [&](int symbol, int len, int reversed) {
            if (len > kSkipBits || kinds[symbol] == kSlow) return;
            const Entry e{std::uint8_t(len + extra[symbol]), kinds[symbol]};
            for (int fill = reversed; fill < (1 << kSkipBits); fill += 1 << len)
                FEntries[std::size_t(fill)] = e;
        });
    }
    Entry Look(const BitReader& in) const { return FEntries[in.Peek(kSkipBits)]; }

private:
    std::array<Entry, 1 << kSkipBits> FEntries{};
};

// Extra bits and kinds per symbol, for building skip tables.
struct SymbolInfo {
    std::array<std::uint8_t, kLitLenSymbols> litLenExtra{};
    std::array<SkipTable::Kind, kLitLenSymbols> litLenKind{};
    std::array<std::uint8_t, kDistSymbols> distExtra{};
    std::array<SkipTable::Kind, kDistSymbols> distKind{};
    SymbolInfo() {
        for (int s = 0; s < kLitLenSymbols; ++s) {
            litLenKind[std::size_t(s)] = s < 256    ? SkipTable::kLiteral
                                         : s == 256 ? SkipTable::kEnd
                                         : s <= 285 ? SkipTable::kLength
                                                    : SkipTable::kSlow; // invalid
            if (s > 256 && s <= 285)
                litLenExtra[std::size_t(s)] = kLengthExtra[std::size_t(s - 257)];
        }
        for (int s = 0; s < kDistSymbols; ++s) {
            distKind[std::size_t(s)] = s < 30 ? SkipTable::kLiteral : SkipTable::kSlow;
            if (s < 30) distExtra[std::size_t(s)] = kDistExtra[std::size_t(s)];
        }
    }
};
const SymbolInfo kSymbolInfo;

// The codes of one Huffman block: canonical decoders for the rare long codes and skip
// tables for the rest.
struct BlockCodes {
    HuffmanTable litLen, dist;
    SkipTable litLenSkip, distSkip;

    bool Build(const std::uint8_t* litLenLengths, int litLenCount, const std::uint8_t* distLengths,
               int distCount) {
        if (!litLen.Build(litLenLengths, litLenCount) || !dist.Build(distLengths, distCount))
            return false;
        litLenSkip.Build(litLenLengths, litLenCount, kSymbolInfo.litLenExtra.data(),
                         kSymbolInfo.litLenKind.data());
        distSkip.Build(distLengths, distCount, kSymbolInfo.distExtra.data(),
                       kSymbolInfo.distKind.data());
        return true;
    }
};

// A distance code and its extra bits through the canonical decoder.
bool SkipDistanceSlowly(BitReader& in, const BlockCodes& codes) {
    const int d = codes.dist.Decode(in);
    std::uint32_t extra;
    return d >= 0 && d < 30 && in.Read(kDistExtra[std::size_t(d)], extra);
}

// A literal/length code the skip table leaves to the canonical decoder, with what
// follows it; false when the bits are no valid code.
bool SkipSymbolSlowly(BitReader& in, const BlockCodes& codes, bool& blockEnd) {
    const int sym = codes.litLen.Decode(in);
    if (sym < 0 || sym > 285 || in.Overrun()) return false;
    blockEnd = sym == 256;
    if (sym <= 256) return true;
    std::uint32_t extra;
    return in.Read(kLengthExtra[std::size_t(sym - 257)], extra) && SkipDistanceSlowly(in, codes);
}

// Decodes the symbols of one Huffman block up to its end-of-block code. One refill
// covers a whole length/distance pair (at most 15 + 5 + 15 + 13 = 48 bits). The hot
// loop works on a copy of the reader that never leaves registers; the rare slow
// codes go through the caller's reader.
bool SkipSymbols(BitReader& reader, const BlockCodes& codes) {
    BitReader in = reader;
    for (;;) {
        in.Refill();
        if (in.Overrun()) return false;
        const SkipTable::Entry e = codes.litLenSkip.Look(in);
        if (e.kind == SkipTable::kLiteral) {
            in.Drop(e.bits);
            continue;
        }
        if (e.kind == SkipTable::kLength) {
            in.Drop(e.bits);
            const SkipTable::Entry d = codes.distSkip.Look(in);
            if (d.kind != SkipTable::kSlow) {
                in.Drop(d.bits);
                continue;
            }
            reader = in;
            if (!SkipDistanceSlowly(reader, codes)) return false;
            in = reader;
            continue;
        }
        if (e.kind == SkipTable::kEnd) {
            in.Drop(e.bits);
            reader = in;
            return !in.Overrun();
        }
        reader = in;
        bool blockEnd = false;
        if (!SkipSymbolSlowly(reader, codes, blockEnd)) return false;
        if (blockEnd) return true;
        in = reader;
    }
}

bool ReadDynamicTables(BitReader& in, BlockCodes& codes) {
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
    return !in.Overrun() &&
           codes.Build(lengths.data(), int(hlit), lengths.data() + hlit, int(hdist));
}

void BuildFixedTables(BlockCodes& codes) {
    std::array<std::uint8_t, kLitLenSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    std::array<std::uint8_t, kDistSymbols> distLengths;
    distLengths.fill(5);
    codes.Build(lengths.data(), kLitLenSymbols, distLengths.data(), kDistSymbols);
}

// Bit positions of the last block's header and of the stream's end.
struct StreamEnd {
    std::size_t finalHeaderBit = 0;
    std::size_t endBit = 0;
};

bool FindEnd(const std::vector<std::uint8_t>& stream, StreamEnd& end) {
    BitReader in(stream.data(), stream.size());
    const auto codes = std::make_unique<BlockCodes>();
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
                BuildFixedTables(*codes);
            else if (!ReadDynamicTables(in, *codes))
                return false;
            if (!SkipSymbols(in, *codes)) return false;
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
