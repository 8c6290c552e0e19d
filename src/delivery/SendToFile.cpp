// The file destination: a prompted, fixed or automatically numbered name in the
// output folder, written in the format its extension names.
#include "delivery/USendTo.h"

#include "core/UCommon.h"
#include "core/UUtils.h"
#include "delivery/UMessage.h"
#include "delivery/UNotify.h"
#include "gfx/Bitmap32.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

constexpr std::array<TFileExtension, 4> Extensions = {
    TFileExtension::extBMP, TFileExtension::extJPEG, TFileExtension::extGIF,
    TFileExtension::extPNG};

const QStringList& SaveFilters() {
    static const QStringList filters = {
        QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG Image File (*.jpg)"),
        QStringLiteral("GIF Image (*.gif)"), QStringLiteral("Portable Network Graphics (*.png)")};
    return filters;
}

QString WithSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The path with the extension of its file name replaced by (or extended with) ext.
QString ChangeFileExt(const QString& path, const QString& ext) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > slash ? path.left(dot) : path) + ext;
}

constexpr std::int64_t kMaxNumber = 0x7FFFFFFF;

// The stub as one file name in the output folder: a NUL ends it, separators and control
// characters are dropped, and a stub with nothing left is the default one. An empty
// stub stays empty (the name is then the extension or the number alone).
QString FileStub(const QString& stub) {
    QString name;
    for (QChar ch : stub) {
        if (ch.isNull()) break;
        if (ch != u'/' && ch.category() != QChar::Other_Control) name += ch;
    }
    return name.isEmpty() && !stub.isEmpty() ? QStringLiteral("shot") : name;
}

// The absolute value of a signed decimal number (an optional sign and digits, nothing
// else) that fits 32 bits; none for anything else.
std::optional<std::int64_t> ParseNumber(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > kMaxNumber) return std::nullopt;
    }
    return value;
}

bool NameTaken(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 || errno != ENOENT;
}

// The next number after the highest one the folder's stub-number names use; once that
// would pass the 32-bit range, the lowest number still free. A name taken by anything
// (a link, a folder) is skipped, and the write itself never replaces one.
QString AutomaticFileName(const QString& folder, const QString& stub, const QString& ext) {
    QStringList names;
    ListFolderFiles(folder, ext, names);
    const QString prefix = stub.toLower();
    std::set<std::int64_t> used;
    for (const QString& name : names) {
        if (!name.startsWith(prefix)) continue;
        // A leading "-" reads as a sign, which lets stub-number names count.
        if (const auto n = ParseNumber(QStringView(name).mid(prefix.size()))) used.insert(*n);
    }
    const std::int64_t highest = used.empty() ? 0 : *used.rbegin();
    auto nameOf = [&](std::int64_t n) {
        const QString number = QString::number(n);
        return folder + (stub.isEmpty() ? number : stub + u'-' + number) + ext;
    };
    std::int64_t n = highest < kMaxNumber ? highest + 1 : 1;
    for (int tries = 0; n < kMaxNumber; ++n) {
        if (used.count(n)) continue;
        if (!NameTaken(nameOf(n)) || ++tries == 1000) break;
    }
    return nameOf(n);
}

// The save dialog; the name with the chosen filter's extension, or none on Cancel.
std::optional<QString> PromptFileName() {
    QFileDialog dialog(QApplication::activeWindow(), QString(), Config.DstFilePath);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(SaveFilters());
    dialog.selectNameFilter(SaveFilters().at(int(Config.DstFileExtension)));
    dialog.selectFile(FileStub(Config.DstFileStub));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const qsizetype filter =
        std::max<qsizetype>(0, SaveFilters().indexOf(dialog.selectedNameFilter()));
    const TFileExtension ext = Extensions.at(std::size_t(filter));
    const QString chosen = dialog.selectedFiles().first();
    Config.DstFilePath = WithSlash(QFileInfo(chosen).absolutePath());
    Config.DstFileExtension = ext;
    return ChangeFileExt(chosen, FileExtension(ext));
}

// Why a file could not be written into the folder, as far as can be told afterwards.
QString WriteFailure(const Bitmap32& picture, const QString& folder, const QString& fileName) {
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("The folder %1 is not writable").arg(folder);
    // The picture uncompressed, and room for the file system's own blocks: a file that
    // failed with less free space than that most likely did not fit.
    const qint64 needed = qint64(picture.Width()) * picture.Height() * 4 + 64 * 1024;
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() < needed)
        return QStringLiteral("There is not enough space in the folder %1").arg(folder);
    return QStringLiteral("%1 could not be saved").arg(QFileInfo(fileName).fileName());
}

} // namespace

bool SendToFile(const Bitmap32& APicture, QString& AWhy) {
    if (!QFileInfo(Config.DstFilePath).isDir()) {
        TMessageForm::Execute(
            QStringLiteral("The output folder does not exist : \r\n%1").arg(Config.DstFilePath));
        AWhy = QStringLiteral("The folder %1 does not exist").arg(Config.DstFilePath);
        return false;
    }
    const QString folder = WithSlash(Config.DstFilePath);
    const QString ext = FileExtension(Config.DstFileExtension);

    QString fileName;
    // Only a regular file is replaced (a link is refused, whatever it points to); an
    // automatic name must still be free when the file is put in place.
    TReplace replace = TReplace::RegularFile;
    switch (Config.DstFileMethod) {
    case TFileMethod::filePrompt:
        if (const auto chosen = PromptFileName()) {
            fileName = *chosen;
            break;
        }
        TNotifyForm::Execute(QStringLiteral("Cancelled"), 2);
        AWhy = QStringLiteral("Cancelled");
        return false;
    case TFileMethod::fileFixed:
        fileName = folder + FileStub(Config.DstFileStub) + ext;
        break;
    case TFileMethod::fileAutomatic:
        fileName = AutomaticFileName(folder, FileStub(Config.DstFileStub), ext);
        replace = TReplace::Nothing;
        break;
    }

    if (SaveImageFile(APicture, fileName, replace)) return true;
    TMessageForm::Execute(
        QStringLiteral("%1 could not be saved.").arg(QFileInfo(fileName).fileName()));
    AWhy = WriteFailure(APicture, QFileInfo(fileName).absolutePath(), fileName);
    ReportSendFailure(AWhy);
    return false;
}
