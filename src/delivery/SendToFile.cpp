// The file destination: a prompted, fixed or automatically numbered name in the
// output folder, written in the format its extension names.
#include "delivery/USendTo.h"

#include "core/SharedImages.h"
#include "core/UCommon.h"
#include "core/UUtils.h"
#include "delivery/UMessage.h"
#include "delivery/UNotify.h"

#include <array>
#include <cstdint>
#include <optional>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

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

// A signed decimal number and nothing else: an optional sign and digits.
std::optional<std::int64_t> ParseNumber(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 0x80000000LL) return std::nullopt; // outside 32 bits
    }
    if (!negative && value > 0x7fffffffLL) return std::nullopt;
    return negative ? -value : value;
}

// The next free number after the highest one the folder's stub-number names use.
QString AutomaticFileName(const QString& folder, const QString& stub, const QString& ext) {
    QStringList names;
    ListFolderFiles(folder, ext, names);
    const QString prefix = stub.toLower();
    std::int64_t highest = 0;
    for (const QString& name : names) {
        if (!name.startsWith(prefix)) continue;
        // A leading "-" reads as a sign, which lets stub-number names count.
        if (const auto n = ParseNumber(QStringView(name).mid(prefix.size())))
            highest = std::max(highest, *n < 0 ? -*n : *n);
    }
    const QString number = QString::number(highest + 1);
    return folder + (stub.isEmpty() ? number : stub + u'-' + number) + ext;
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
    dialog.selectFile(Config.DstFileStub);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const qsizetype filter =
        std::max<qsizetype>(0, SaveFilters().indexOf(dialog.selectedNameFilter()));
    const TFileExtension ext = Extensions.at(std::size_t(filter));
    const QString chosen = dialog.selectedFiles().first();
    Config.DstFilePath = WithSlash(QFileInfo(chosen).absolutePath());
    Config.DstFileExtension = ext;
    return ChangeFileExt(chosen, FileExtension(ext));
}

} // namespace

bool SendToFile() {
    if (!QFileInfo(Config.DstFilePath).isDir()) {
        TMessageForm::Execute(
            QStringLiteral("The output folder does not exist : \r\n%1").arg(Config.DstFilePath));
        return false;
    }
    const QString folder = WithSlash(Config.DstFilePath);
    const QString ext = FileExtension(Config.DstFileExtension);

    QString fileName;
    switch (Config.DstFileMethod) {
    case TFileMethod::filePrompt:
        if (const auto chosen = PromptFileName()) {
            fileName = *chosen;
            break;
        }
        TNotifyForm::Execute(QStringLiteral("Cancelled"), 2);
        return false;
    case TFileMethod::fileFixed:
        fileName = folder + Config.DstFileStub + ext;
        break;
    case TFileMethod::fileAutomatic:
        fileName = AutomaticFileName(folder, Config.DstFileStub, ext);
        break;
    }

    if (SaveImageFile(OutputImage, fileName)) return true;
    TMessageForm::Execute(
        QStringLiteral("%1 could not be saved.").arg(QFileInfo(fileName).fileName()));
    TNotifyForm::Execute(QStringLiteral("Could not be sent"), 2);
    return false;
}
