/*
 * Describes the settings record as a table of fields and derives from it offsets and padding in
 * the manner of C struct layout. It then writes and reads the record as little-endian bytes by
 * walking those slots. Each Field is built at compile time from a member pointer, carrying its
 * kind, element count, member count and accessors. DeriveLayout places the fields, and WriteRecord
 * and ReadRecord emit or skip the padding between them. Strings take their variable length in the
 * stream in place of their four-byte slot. The same slots drive the field comparison, the text
 * visit and the layout listing, and each layout is built once on first use.
 */
#include "core/ConfigLayout.h"

#include "core/SettingRanges.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include <QtEndian>

namespace configlayout {
namespace {

// Member counts of the enumerations the record stores, tied to their last member.
template <typename E> inline constexpr int kMembers = 0;
// Adding a member after the listed last one without updating this line makes its ordinal read back
// as invalid. If the last ordinal is 3, Members is 4 and only bytes 0 to 3 are accepted.
template <> inline constexpr int kMembers<TEnhanceStyle> = int(TEnhanceStyle::ehWatermark) + 1;
template <>
inline constexpr int kMembers<TSendToDestination> = int(TSendToDestination::destProgram) + 1;
template <> inline constexpr int kMembers<TEdgeEffectSide> = int(TEdgeEffectSide::edgLeft) + 1;
template <> inline constexpr int kMembers<TCorner> = int(TCorner::cornerLeftBottom) + 1;
template <> inline constexpr int kMembers<TFileMethod> = int(TFileMethod::fileAutomatic) + 1;
template <> inline constexpr int kMembers<TFileExtension> = int(TFileExtension::extPNG) + 1;
template <> inline constexpr int kMembers<TEmailMethod> = int(TEmailMethod::imageAttach) + 1;
template <>
inline constexpr int kMembers<TFTPFileMethod> = int(TFTPFileMethod::fileFTPRandomize) + 1;
template <> inline constexpr int kMembers<TFontStyle> = int(TFontStyle::fsStrikeOut) + 1;
template <> inline constexpr int kMembers<TWindowState> = int(TWindowState::wsMaximized) + 1;

// Recognises TSet<E> so that a set's bit count comes from its member enumeration.
template <typename T> struct SetTraits { static constexpr bool IsSet = false; };
template <typename E> struct SetTraits<TSet<E>> {
    static constexpr bool IsSet = true;
    using Member = E;
};

// Any type that is neither an enumeration nor a set gives 0. For enumerations and sets without a
// kMembers entry, the static_assert in KindOf then stops the build.
template <typename T> constexpr int MembersOf() {
    if constexpr (std::is_enum_v<T>)
        return kMembers<T>;
    else if constexpr (SetTraits<T>::IsSet)
        return kMembers<typename SetTraits<T>::Member>;
    else
        return 0;
}

// The layout kind of one element type; anything else does not compile.
template <typename T> constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_enum_v<T> || SetTraits<T>::IsSet) {
        // One byte lets every copy be a single-byte memcpy, and at most 8 members keeps every set
        // bit inside that byte.
        static_assert(sizeof(T) == 1 && std::is_trivially_copyable_v<T>);
        static_assert(MembersOf<T>() > 0 && MembersOf<T>() <= 8, "member count missing");
        return std::is_enum_v<T> ? Kind::Enum : Kind::Set;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return Kind::Word;
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
        return Kind::DWord;
    } else if constexpr (std::is_same_v<T, QString>) {
        return Kind::String;
    } else {
        static_assert(std::is_same_v<T, TFTP>, "no layout kind for this field type");
        return Kind::Record;
    }
}

// A plain member is one element, while a std::array member is N elements written one after another
// in the same slot.
template <typename T> struct Elements {
    using Type = T;
    static constexpr int Count = 1;
    template <typename M> static constexpr auto* At(M& m, int) { return &m; }
};
template <typename T, std::size_t N> struct Elements<std::array<T, N>> {
    using Type = T;
    static constexpr int Count = int(N);
    template <typename M> static constexpr auto* At(M& m, int i) { return &m[std::size_t(i)]; }
};

template <typename P> struct MemberOf;
template <typename R, typename M> struct MemberOf<M R::*> {
    using Record = R;
    using Member = M;
};

// Integer is true only for int32_t, not uint32_t. Stored is false only through KAPTO_UNSTORED. A
// Record field points at FTPLayout, the one nested layout.
template <auto P> constexpr Field MakeField(const char* name, bool stored = true) {
    using R = typename MemberOf<decltype(P)>::Record;
    using E = Elements<typename MemberOf<decltype(P)>::Member>;
    constexpr Kind kind = KindOf<typename E::Type>();
    return Field{
        name,
        kind,
        E::Count,
        MembersOf<typename E::Type>(),
        kind == Kind::Record ? &FTPLayout : nullptr,
        stored,
        std::is_same_v<typename E::Type, std::int32_t>,
        [](void* r, int i) -> void* { return E::At(static_cast<R*>(r)->*P, i); },
        [](const void* r, int i) -> const void* { return E::At(static_cast<const R*>(r)->*P, i); }};
}

// The stringised member name is what the comparison, text visit and integer lists report.
#define KAPTO_FIELD(R, name) MakeField<&R::name>(#name)
#define KAPTO_UNSTORED(R, name) MakeField<&R::name>(#name, false)

// Passwords never reach the file: the keyring holds them.
constexpr Field kFTPFields[] = {
    KAPTO_FIELD(TFTP, Server),      KAPTO_FIELD(TFTP, Port),      KAPTO_FIELD(TFTP, Path),
    KAPTO_FIELD(TFTP, Passive),     KAPTO_FIELD(TFTP, Username),  KAPTO_UNSTORED(TFTP, Password),
    KAPTO_FIELD(TFTP, ProxyServer), KAPTO_FIELD(TFTP, ProxyPort),
};

// Declaration order of TConfiguration; the file format follows it.
constexpr Field kConfigFields[] = {
    KAPTO_FIELD(TConfiguration, ShowHowTo),
    KAPTO_FIELD(TConfiguration, AbsoluteIndex),
    KAPTO_FIELD(TConfiguration, Enhance),
    KAPTO_FIELD(TConfiguration, Destinations),
    KAPTO_FIELD(TConfiguration, Hotkey),
    KAPTO_FIELD(TConfiguration, RightMouseButton),
    KAPTO_FIELD(TConfiguration, ActivationTime),
    KAPTO_FIELD(TConfiguration, IncludeCursor),
    KAPTO_FIELD(TConfiguration, LargeCrosshair),
    KAPTO_FIELD(TConfiguration, ShowSize),
    KAPTO_FIELD(TConfiguration, EdgeEffectSides),
    KAPTO_FIELD(TConfiguration, EdgeEfffectBackground),
    KAPTO_FIELD(TConfiguration, EdgeEfffectTornEdge),
    KAPTO_FIELD(TConfiguration, EdgeEfffectBorderSize),
    KAPTO_FIELD(TConfiguration, EdgeEfffectBorderColor),
    KAPTO_FIELD(TConfiguration, EdgeEfffectShadow),
    KAPTO_FIELD(TConfiguration, AnnotationCorner),
    KAPTO_FIELD(TConfiguration, AnnotationOffset),
    KAPTO_FIELD(TConfiguration, AnnotationBackground),
    KAPTO_FIELD(TConfiguration, AnnotationCaption),
    KAPTO_FIELD(TConfiguration, AnnotationFontName),
    KAPTO_FIELD(TConfiguration, AnnotationFontSize),
    KAPTO_FIELD(TConfiguration, AnnotationFontStyle),
    KAPTO_FIELD(TConfiguration, AnnotationFontColor),
    KAPTO_FIELD(TConfiguration, AnnotationBorderSize),
    KAPTO_FIELD(TConfiguration, AnnotationMargins),
    KAPTO_FIELD(TConfiguration, AnnotationBorderColor),
    KAPTO_FIELD(TConfiguration, AnnotationOpacity),
    KAPTO_FIELD(TConfiguration, AnnotationShadow),
    KAPTO_FIELD(TConfiguration, WatermarkCorner),
    KAPTO_FIELD(TConfiguration, WatermarkOffset),
    KAPTO_FIELD(TConfiguration, WatermarkFilename),
    KAPTO_FIELD(TConfiguration, WatermarkOpacity),
    KAPTO_FIELD(TConfiguration, CameraSound),
    KAPTO_FIELD(TConfiguration, ShowEditor),
    KAPTO_FIELD(TConfiguration, ShowMessage),
    KAPTO_FIELD(TConfiguration, DstFilePath),
    KAPTO_FIELD(TConfiguration, DstFileStub),
    KAPTO_FIELD(TConfiguration, DstFileMethod),
    KAPTO_FIELD(TConfiguration, DstFileExtension),
    KAPTO_FIELD(TConfiguration, DstEmailRecipient),
    KAPTO_FIELD(TConfiguration, DstEmailSubject),
    KAPTO_FIELD(TConfiguration, DstEmailMethod),
    KAPTO_FIELD(TConfiguration, DstEmailLastRecipients),
    KAPTO_FIELD(TConfiguration, DstFTP),
    KAPTO_FIELD(TConfiguration, DstFTPMore),
    KAPTO_FIELD(TConfiguration, DstFTPStub),
    KAPTO_FIELD(TConfiguration, DstFTPFileMethod),
    KAPTO_FIELD(TConfiguration, DstFTPPrefix),
    KAPTO_FIELD(TConfiguration, DstFTPCopyClipboard),
    KAPTO_FIELD(TConfiguration, DstFTPOpenBrowser),
    KAPTO_FIELD(TConfiguration, DstFTPLast),
    KAPTO_FIELD(TConfiguration, DstPrinterName),
    KAPTO_FIELD(TConfiguration, DstPrinterFitToPage),
    KAPTO_FIELD(TConfiguration, DstPrinterPortrait),
    KAPTO_FIELD(TConfiguration, DstProgramFilename),
    KAPTO_FIELD(TConfiguration, EditorWindowState),
    KAPTO_FIELD(TConfiguration, EditorWidth),
    KAPTO_FIELD(TConfiguration, EditorHeight),
    KAPTO_FIELD(TConfiguration, EditorBackgroundColor),
    KAPTO_FIELD(TConfiguration, ArrowToolColor),
    KAPTO_FIELD(TConfiguration, ArrowToolLineSize),
    KAPTO_FIELD(TConfiguration, ArrowToolArrowSize),
    KAPTO_FIELD(TConfiguration, ArrowToolOpacity),
    KAPTO_FIELD(TConfiguration, ArrowToolStyle),
    KAPTO_FIELD(TConfiguration, ArrowToolShadow),
    KAPTO_FIELD(TConfiguration, ShapeToolBorderColor),
    KAPTO_FIELD(TConfiguration, ShapeToolFillColor),
    KAPTO_FIELD(TConfiguration, ShapeToolBorderSize),
    KAPTO_FIELD(TConfiguration, ShapeToolRadius),
    KAPTO_FIELD(TConfiguration, ShapeToolOpacity),
    KAPTO_FIELD(TConfiguration, ShapeToolStyle),
    KAPTO_FIELD(TConfiguration, ShapeToolShadowEnable),
    KAPTO_FIELD(TConfiguration, SequenceToolBorderColor),
    KAPTO_FIELD(TConfiguration, SequenceToolFillColor),
    KAPTO_FIELD(TConfiguration, SequenceToolBorderSize),
    KAPTO_FIELD(TConfiguration, SequenceToolOpacity),
    KAPTO_FIELD(TConfiguration, SequenceToolFontName),
    KAPTO_FIELD(TConfiguration, SequenceToolFontStyle),
    KAPTO_FIELD(TConfiguration, SequenceToolFontSize),
    KAPTO_FIELD(TConfiguration, SequenceToolFontColor),
    KAPTO_FIELD(TConfiguration, SequenceToolStyle),
    KAPTO_FIELD(TConfiguration, SequenceToolShadowEnable),
    KAPTO_FIELD(TConfiguration, TextToolBorderColor),
    KAPTO_FIELD(TConfiguration, TextToolFillColor),
    KAPTO_FIELD(TConfiguration, TextToolBorderSize),
    KAPTO_FIELD(TConfiguration, TextToolRadius),
    KAPTO_FIELD(TConfiguration, TextToolOpacity),
    KAPTO_FIELD(TConfiguration, TextToolFontName),
    KAPTO_FIELD(TConfiguration, TextToolFontStyle),
    KAPTO_FIELD(TConfiguration, TextToolFontSize),
    KAPTO_FIELD(TConfiguration, TextToolFontColor),
    KAPTO_FIELD(TConfiguration, TextToolPadding),
    KAPTO_FIELD(TConfiguration, TextToolShadowEnable),
    KAPTO_FIELD(TConfiguration, BlurToolRadius),
    KAPTO_FIELD(TConfiguration, CursorToolShadowEnable),
};

#undef KAPTO_FIELD
#undef KAPTO_UNSTORED

// A String counts four bytes here only for layout purposes; in the stream it takes four bytes plus
// two per UTF-16 unit.
int ElementWidth(const Field& f) {
    switch (f.FieldKind) {
    case Kind::Bool:
    case Kind::Enum:
    case Kind::Set:
        return 1;
    case Kind::Word:
        return 2;
    case Kind::DWord:
    case Kind::String:
        return 4;
    case Kind::Record:
        return f.Nested().Size;
    }
    return 0;
}

// A nested record aligns to its widest field; every other kind aligns to its own width, so a Word
// aligns to 2 and a DWord or String to 4.
int ElementAlignment(const Field& f) {
    return f.FieldKind == Kind::Record ? f.Nested().Alignment : ElementWidth(f);
}

// RoundUp(5, 4) is 8 and RoundUp(8, 4) stays 8.
int RoundUp(int n, int a) {
    return (n + a - 1) / a * a;
}

// Grows the array first, then writes sizeof v bytes lowest first into the new tail.
template <typename T> void AppendLE(QByteArray& out, T v) {
    const qsizetype at = out.size();
    out.resize(at + qsizetype(sizeof v));
    qToLittleEndian(v, out.data() + at);
}

// Texts longer than any control lets the user type are cut, so that a file the
// program writes always stays within what it reads back.
void WriteString(const QString& text, QByteArray& out) {
    const QString s = LimitedSettingText(text);
    const auto length = std::int32_t(s.size());
    AppendLE(out, length);
    const qsizetype at = out.size();
    // Two bytes per UTF-16 unit, so "ab" is stored as 02 00 00 00 61 00 62 00.
    out.resize(at + 2 * qsizetype(length));
    qToLittleEndian<std::uint16_t>(s.utf16(), length, out.data() + at);
}

void WriteElement(const Field& f, const void* p, QByteArray& out) {
    switch (f.FieldKind) {
    case Kind::Bool:
        out.append(*static_cast<const bool*>(p) ? '\1' : '\0');
        break;
    case Kind::Enum:
    case Kind::Set:
        out.append(static_cast<const char*>(p), 1);
        break;
    case Kind::Word:
        AppendLE(out, *static_cast<const std::uint16_t*>(p));
        break;
    // int32_t and uint32_t share this path; the bits are copied as they are, so the sign is kept
    // by the reader's memcpy.
    case Kind::DWord: {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        AppendLE(out, v);
        break;
    }
    case Kind::String:
        // An unstored field is always written as an empty string, which is four zero bytes.
        WriteString(f.Stored ? *static_cast<const QString*>(p) : QString(), out);
        break;
    case Kind::Record:
        WriteRecord(f.Nested(), p, out);
        break;
    }
}

// On success the Take that follows the length check cannot fail. A length of zero clears the
// string without touching further bytes.
bool ReadString(QString& s, ByteReader& in) {
    const char* head = in.Take(4);
    if (!head) return false;
    const auto length = qFromLittleEndian<std::int32_t>(head);
    // Checked against what is left before anything is allocated.
    if (length < 0 || std::size_t(length) > in.Left() / 2) return false;
    if (length == 0) {
        s.clear();
        return true;
    }
    const char* units = in.Take(2 * std::size_t(length));
    s = QString(length, Qt::Uninitialized);
    qFromLittleEndian<std::uint16_t>(units, length, s.data());
    return true;
}

bool ReadElement(const Field& f, void* p, ByteReader& in, std::vector<std::string>* invalid) {
    // Strings and nested records consume a variable number of bytes, so they bypass the
    // fixed-width Take below.
    if (f.FieldKind == Kind::String) return ReadString(*static_cast<QString*>(p), in);
    if (f.FieldKind == Kind::Record) return ReadRecord(f.Nested(), p, in, invalid);
    const char* b = in.Take(std::size_t(ElementWidth(f)));
    if (!b) return false;
    switch (f.FieldKind) {
    case Kind::Bool:
        *static_cast<bool*>(p) = *b != 0;
        break;
    // The name pushed is the field's name without an array index, so an array can report it more
    // than once.
    case Kind::Enum: {
        // An ordinal past the last member would index past tables further on: the
        // field keeps the value it had.
        if (std::uint8_t(*b) < f.Members)
            std::memcpy(p, b, 1);
        else if (invalid)
            invalid->push_back(f.Name);
        break;
    }
    case Kind::Set: {
        // Bits above the member count are dropped instead of being reported: with 4 members, a
        // byte 0xFF becomes 0x0F.
        const auto bits = std::uint8_t(*b & ((1u << f.Members) - 1));
        std::memcpy(p, &bits, 1);
        break;
    }
    case Kind::Word:
        *static_cast<std::uint16_t*>(p) = qFromLittleEndian<std::uint16_t>(b);
        break;
    // Only DWord reaches this branch; the value goes back through memcpy whatever its signedness.
    default: {
        const auto v = qFromLittleEndian<std::uint32_t>(b);
        std::memcpy(p, &v, sizeof v);
    }
    }
    return true;
}

// Records never arrive here because CompareRecords descends into them. Enums, sets, words and
// dwords compare their 1, 2 or 4 raw bytes.
bool SameElement(const Field& f, const void* a, const void* b) {
    switch (f.FieldKind) {
    case Kind::Bool:
        return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
    case Kind::String:
        return *static_cast<const QString*>(a) == *static_cast<const QString*>(b);
    default:
        return std::memcmp(a, b, std::size_t(ElementWidth(f))) == 0;
    }
}

// Names are built as paths: an array element gets "[i]" and a nested field gets its parent's name
// and a dot, for example "Outer[1].Server".
void CompareRecords(const RecordLayout& layout, const void* a, const void* b,
                    const std::string& prefix, std::vector<std::string>& out) {
    for (const Slot& s : layout.Slots) {
        const Field& f = *s.Source;
        for (int i = 0; i < f.Count; ++i) {
            std::string name = prefix + f.Name;
            if (f.Count > 1) name += "[" + std::to_string(i) + "]";
            const void* pa = f.ConstAt(a, i);
            const void* pb = f.ConstAt(b, i);
            if (f.FieldKind == Kind::Record)
                CompareRecords(f.Nested(), pa, pb, name + ".", out);
            else if (!SameElement(f, pa, pb))
                out.push_back(name);
        }
    }
}

// Only strings and nested records are entered. Stored is not consulted, so unstored strings are
// visited too. The callback receives a reference and may change the text in place.
void VisitTexts(const RecordLayout& layout, void* record, const std::string& prefix,
                const std::function<void(const std::string&, QString&)>& visit) {
    for (const Slot& s : layout.Slots) {
        const Field& f = *s.Source;
        if (f.FieldKind != Kind::String && f.FieldKind != Kind::Record) continue;
        for (int i = 0; i < f.Count; ++i) {
            std::string name = prefix + f.Name;
            if (f.Count > 1) name += "[" + std::to_string(i) + "]";
            void* p = f.At(record, i);
            if (f.FieldKind == Kind::Record)
                VisitTexts(f.Nested(), p, name + ".", visit);
            else
                visit(name, *static_cast<QString*>(p));
        }
    }
}

} // namespace

// A Bool followed by a DWord gives slot 0 of width 1, then RoundUp(1, 4) puts the DWord at offset
// 4, and the size becomes RoundUp(8, 4) = 8.
RecordLayout DeriveLayout(std::span<const Field> fields) {
    RecordLayout layout;
    int pos = 0;
    for (const Field& f : fields) {
        const int align = ElementAlignment(f);
        pos = RoundUp(pos, align);
        // The slot's width covers every element, so an array of three Words is 6 bytes wide.
        layout.Slots.push_back({&f, pos, ElementWidth(f) * f.Count});
        pos += layout.Slots.back().Width;
        layout.Alignment = std::max(layout.Alignment, align);
    }
    // The trailing padding keeps the size a multiple of the alignment, so consecutive nested
    // records stay aligned.
    layout.Size = RoundUp(pos, layout.Alignment);
    return layout;
}

// The function-local static is built on the first call and shared afterwards; the fields it points
// at are the constexpr tables above.
const RecordLayout& FTPLayout() {
    static const RecordLayout layout = DeriveLayout(kFTPFields);
    return layout;
}

const RecordLayout& ConfigurationLayout() {
    static const RecordLayout layout = DeriveLayout(kConfigFields);
    return layout;
}

// The rows cover offsets 0 to Size without gaps. A Bool followed by a DWord gives rows at 0 (width
// 1), padding at 1 (width 3) and 4 (width 4).
std::vector<LayoutRow> LayoutRows(const RecordLayout& layout) {
    std::vector<LayoutRow> rows;
    int pos = 0;
    for (const Slot& s : layout.Slots) {
        if (s.Offset > pos) rows.push_back({pos, "(padding)", s.Offset - pos});
        rows.push_back({s.Offset, s.Source->Name, s.Width});
        pos = s.Offset + s.Width;
    }
    if (layout.Size > pos) rows.push_back({pos, "(padding)", layout.Size - pos});
    return rows;
}

// The returned pointer is the read position before the advance and points into the caller's
// buffer. It is null when fewer than n bytes remain.
const char* ByteReader::Take(std::size_t n) {
    const char* p = FData;
    return Skip(n) ? p : nullptr;
}

bool ByteReader::Skip(std::size_t n) {
    // A refused skip leaves the position unchanged.
    if (n > FLeft) return false;
    FData += n;
    FLeft -= n;
    return true;
}

void WriteRecord(const RecordLayout& layout, const void* record, QByteArray& out) {
    int pos = 0;
    for (const Slot& s : layout.Slots) {
        // Padding is counted from the layout offsets, not from the bytes written so far, so a long
        // string never changes how many zero bytes precede the next slot.
        out.append(s.Offset - pos, '\0');
        const Field& f = *s.Source;
        for (int i = 0; i < f.Count; ++i)
            WriteElement(f, f.ConstAt(record, i), out);
        pos = s.Offset + s.Width;
    }
    out.append(layout.Size - pos, '\0');
}

bool ReadRecord(const RecordLayout& layout, void* record, ByteReader& in,
                std::vector<std::string>* invalid) {
    int pos = 0;
    for (const Slot& s : layout.Slots) {
        // Padding bytes are skipped without checking that they are zero.
        if (!in.Skip(std::size_t(s.Offset - pos))) return false; // padding
        const Field& f = *s.Source;
        for (int i = 0; i < f.Count; ++i)
            if (!ReadElement(f, f.At(record, i), in, invalid)) return false;
        pos = s.Offset + s.Width;
    }
    // Trailing padding must be present, but whatever follows it is left unread.
    return in.Skip(std::size_t(layout.Size - pos));
}

void ForEachText(TConfiguration& config,
                 const std::function<void(const std::string&, QString&)>& visit) {
    // The empty prefix makes top-level names bare and nested ones dotted.
    VisitTexts(ConfigurationLayout(), &config, "", visit);
}

// Only int32_t fields are listed. Each is named once without an index, even when it is an array.
std::vector<std::string> IntegerFields(const RecordLayout& layout) {
    std::vector<std::string> names;
    for (const Slot& s : layout.Slots)
        if (s.Source->Integer) names.push_back(s.Source->Name);
    return names;
}

// Names come in layout order, with array indices and nested paths as CompareRecords builds them;
// identical records give an empty list.
std::vector<std::string> DifferingFields(const TConfiguration& a, const TConfiguration& b) {
    std::vector<std::string> out;
    CompareRecords(ConfigurationLayout(), &a, &b, "", out);
    return out;
}

} // namespace configlayout
