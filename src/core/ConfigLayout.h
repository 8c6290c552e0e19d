#pragma once
// The byte layout of the settings record in config.dat.
//
// The body of the file is the record's memory layout walked in order: fields in
// declaration order, each at the next multiple of its alignment, the record's size
// rounded up to its largest alignment; fixed fields and padding are written byte for
// byte (padding as zeros) and every string slot is replaced by a 32-bit length and
// that many UTF-16LE code units. The layout is derived from a field table, so
// offsets are never written down by hand.

#include "core/UConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <QByteArray>

namespace configlayout {

// Bool, Enum, Set, Word, DWord: fixed fields of 1, 1, 1, 2 and 4 bytes.
enum class Kind : std::uint8_t { Bool, Enum, Set, Word, DWord, String, Record };

struct RecordLayout;

struct Field {
    const char* Name;
    Kind FieldKind;
    int Count;                       // array length, 1 for a single value
    int Members;                     // Enum and Set: number of members
    const RecordLayout& (*Nested)(); // element layout of a Record field
    bool Stored;                     // false: a string always written empty
    bool Integer;                    // a signed 32-bit number (not a colour)
    void* (*At)(void* record, int index);
    const void* (*ConstAt)(const void* record, int index);
};

// A field placed in the layout; Width covers all elements of an array.
struct Slot {
    const Field* Source;
    int Offset;
    int Width;
};

struct RecordLayout {
    std::vector<Slot> Slots;
    int Size = 0;
    int Alignment = 1;
};

RecordLayout DeriveLayout(std::span<const Field> fields);
const RecordLayout& FTPLayout();
const RecordLayout& ConfigurationLayout();

// The layout as a table: every field and every padding gap ("(padding)") in order.
struct LayoutRow {
    int Offset;
    std::string Name;
    int Width;
    friend bool operator==(const LayoutRow&, const LayoutRow&) = default;
};
std::vector<LayoutRow> LayoutRows(const RecordLayout& layout);

// A bounded cursor over untrusted bytes.
class ByteReader {
public:
    ByteReader(const char* data, std::size_t size) : FData(data), FLeft(size) {}
    // The next n > 0 bytes, or nullptr (and nothing consumed) when fewer remain.
    const char* Take(std::size_t n);
    bool Skip(std::size_t n);
    std::size_t Left() const { return FLeft; }

private:
    const char* FData;
    std::size_t FLeft;
};

// Appends the body of `record` to `out`.
void WriteRecord(const RecordLayout& layout, const void* record, QByteArray& out);
// Reads a body into `record`; false when the bytes end early or a string length is
// negative or runs past the end. Fields read before a failure keep their new values.
// An enumeration that holds no member's ordinal keeps the value it had and its name
// is added to `invalid`; set bits without a member are dropped.
bool ReadRecord(const RecordLayout& layout, void* record, ByteReader& in,
                std::vector<std::string>* invalid = nullptr);

// Calls visit for every text of the record, in layout order, with its name as
// DifferingFields gives it.
void ForEachText(TConfiguration& config,
                 const std::function<void(const std::string&, QString&)>& visit);

// Names of the record's own signed 32-bit fields, in layout order.
std::vector<std::string> IntegerFields(const RecordLayout& layout);

// Names of the fields whose values differ ("DstFTPLast[3].Port"), in layout order.
std::vector<std::string> DifferingFields(const TConfiguration& a, const TConfiguration& b);

} // namespace configlayout
