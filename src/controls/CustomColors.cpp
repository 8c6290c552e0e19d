/*
 * Reads, writes and converts the sixteen custom colours. The file text is parsed into a
 * TCustomColors array and formatted back from one. The load and save functions wrap those two with
 * file access, and the dialog functions copy the array to and from the process-wide QColorDialog
 * custom colours. Throughout, -1 marks an entry without a colour.
 */
#include "controls/CustomColors.h"

#include "core/AtomicFile.h"
#include "core/UCommon.h"

#include <cerrno>

#include <sys/stat.h>

#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace {
// Far more than sixteen lines of this format; a larger file is not ours.
constexpr qint64 kMaxFileSize = 64 * 1024;

// Accepts one to six digits of either case, so the result fits in 24 bits and cannot overflow:
// "1f" gives 31. An empty value would give 0, so ParseCustomColors calls this only for non-empty
// values.
bool ParseHex(QByteArrayView value, int& color) {
    if (value.size() > 6) return false;
    int result = 0;
    for (const char ch : value) {
        int digit;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return false;
        result = result * 16 + digit;
    }
    color = result;
    return true;
}

bool MakeFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    // A folder that already exists counts as success; the mode 0700 applies only to a folder made
    // here.
    return ::mkdir(name.constData(), 0700) == 0 || errno == EEXIST;
}
} // namespace

TCustomColors NoCustomColors() {
    TCustomColors colors;
    colors.fill(-1);
    return colors;
}

QString CustomColorsFilePath() {
    return GetSpecialFolder(28) + QStringLiteral("Kapto/customcolors.txt");
}

TCustomColors ParseCustomColors(QByteArrayView text, bool* ok) {
    if (ok) *ok = false;
    TCustomColors colors = NoCustomColors();
    std::array<bool, kCustomColorCount> seen{};
    for (QByteArrayView line : QByteArray::fromRawData(text.data(), text.size()).split('\n')) {
        line = line.trimmed(); // also drops the carriage return of CR LF lines
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf('=');
        // A line without '=', or one that starts with it, makes the whole text malformed, so every
        // entry is dropped, not just that line.
        if (eq <= 0) return NoCustomColors();
        const QByteArrayView name = line.first(eq).trimmed();
        const QByteArrayView value = line.sliced(eq + 1).trimmed();
        int color = -1;
        if (!value.isEmpty() && !ParseHex(value, color)) return NoCustomColors();
        // Other names are left alone; of a repeated entry the first one counts.
        if (name.size() != 6 || !name.startsWith("Color")) continue;
        // The sixth character picks the slot: "ColorC" gives 2, while a letter past P or in lower
        // case falls outside 0..15 and the line is ignored.
        const int index = name[5] - 'A';
        if (index < 0 || index >= kCustomColorCount || seen[index]) continue;
        seen[index] = true;
        colors[index] = color;
    }
    if (ok) *ok = true;
    return colors;
}

QByteArray FormatCustomColors(const TCustomColors& colors) {
    QByteArray text;
    for (int i = 0; i < kCustomColorCount; ++i) {
        text += "Color";
        text += char('A' + i);
        text += '=';
        if (colors[i] >= 0)
            text += QByteArray::number(colors[i] & 0xFFFFFF, 16).toUpper().rightJustified(6, '0');
        text += '\n';
    }
    return text;
}

TCustomColors LoadCustomColors(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return NoCustomColors();
    // Reading one byte past the limit tells an oversized file from one of exactly the limit, since
    // a longer file returns 65537 bytes and is rejected.
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (data.size() > kMaxFileSize || file.error() != QFileDevice::NoError) return NoCustomColors();
    return ParseCustomColors(data);
}

bool SaveCustomColors(const QString& path, const TCustomColors& colors) {
    const QString folder = QFileInfo(path).absolutePath();
    // The parent is made first because mkdir makes only one level at a time.
    if (!MakeFolder(QFileInfo(folder).absolutePath()) || !MakeFolder(folder)) return false;
    return WriteFileAtomically(path, FormatCustomColors(colors));
}

void SetDialogCustomColors(const TCustomColors& colors) {
    const int count = std::min(QColorDialog::customCount(), kCustomColorCount);
    for (int i = 0; i < count; ++i) {
        const int c = colors[i];
        QColorDialog::setCustomColor(
            i, c < 0 ? QColor(Qt::white) : QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
}

TCustomColors DialogCustomColors() {
    TCustomColors colors = NoCustomColors();
    const int count = std::min(QColorDialog::customCount(), kCustomColorCount);
    for (int i = 0; i < count; ++i) {
        const QColor c = QColorDialog::customColor(i);
        // A white dialog entry comes back as 0xFFFFFF, not -1, and entries past the dialog's count
        // stay -1.
        colors[i] = c.red() | (c.green() << 8) | (c.blue() << 16);
    }
    return colors;
}
