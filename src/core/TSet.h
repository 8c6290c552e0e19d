/*
 * Maps enumeration members to bit positions in one byte. A set can be built from a list, tested
 * and changed member by member, and converted to and from a raw byte for storage.
 */
#pragma once
// A set of up to eight enumeration members stored as one byte: member n is bit n.

#include <cstdint>
#include <initializer_list>

template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E m : members)
            Include(m);
    }
    // Takes the byte as it is, including any bits that no member uses.
    static constexpr TSet FromByte(std::uint8_t b) {
        TSet s;
        s.FBits = b;
        return s;
    }

    constexpr bool Contains(E m) const { return (FBits >> unsigned(m)) & 1u; }
    // The cast keeps the result in one byte.
    constexpr void Include(E m) { FBits = std::uint8_t(FBits | (1u << unsigned(m))); }
    constexpr void Exclude(E m) { FBits = std::uint8_t(FBits & ~(1u << unsigned(m))); }
    constexpr void Set(E m, bool on) { on ? Include(m) : Exclude(m); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr std::uint8_t Byte() const { return FBits; }

    // Two sets are equal exactly when their bytes are.
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    std::uint8_t FBits = 0;
};
