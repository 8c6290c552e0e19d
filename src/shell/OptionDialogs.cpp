/*
 * Builds two non-native file dialogs that open in a starting folder and preselect the starting
 * path when it is a file. The program dialog puts a proxy model between the file system model and
 * the view to hide files that cannot be run. The picture dialog adds a column to the dialog's grid
 * holding a fixed-size preview and a size label, and refreshes both whenever the current file
 * changes. Each static Choose runs its dialog modally and returns the first selected file, or an
 * empty string.
 */
#include "shell/OptionDialogs.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

// Keeps folders and the files this user may run.
class TExecutableFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // When the source is not a QFileSystemModel, every row is kept. Folders are always kept so the
    // user can still browse into them.
    bool filterAcceptsRow(int ARow, const QModelIndex& AParent) const override {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model) return true;
        const QFileInfo info = model->fileInfo(model->index(ARow, 0, AParent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

// A folder opens in itself. Anything else, even a path that does not exist, opens in its parent,
// so "/usr/bin/env" opens "/usr/bin".
QString StartFolder(const QString& AStart) {
    const QFileInfo info(AStart);
    if (info.isDir()) return info.absoluteFilePath();
    return info.absolutePath();
}

constexpr int kPreviewSize = 160;

} // namespace

TProgramDialog::TProgramDialog(QWidget* AParent, const QString& AStart)
    : QFileDialog(AParent, QStringLiteral("Open"), StartFolder(AStart),
                  QStringLiteral("Programs (*)")) {
    // The proxy model and the grid layout that the preview joins belong to Qt's own widget dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setProxyModel(new TExecutableFilter(this));
    if (QFileInfo(AStart).isFile()) selectFile(AStart);
}

QString TProgramDialog::Choose(QWidget* AParent, const QString& AStart) {
    TProgramDialog dialog(AParent, AStart);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

TPictureDialog::TPictureDialog(QWidget* AParent, const QString& AStart)
    : QFileDialog(AParent, QStringLiteral("Open"), StartFolder(AStart),
                  QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)")) {
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    FPreview = new QLabel(box);
    FPreview->setFixedSize(kPreviewSize, kPreviewSize);
    FPreview->setAlignment(Qt::AlignCenter);
    FPreview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    FPreview->setAccessibleName(QStringLiteral("Preview"));
    FSize = new QLabel(box);
    FSize->setAlignment(Qt::AlignCenter);
    column->addWidget(FPreview);
    column->addWidget(FSize);
    column->addStretch();
    // If the layout is not a grid, the preview box is never placed.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(box, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(this, &QFileDialog::currentChanged, this, &TPictureDialog::ShowPreview);
    if (QFileInfo(AStart).isFile()) {
        selectFile(AStart);
        ShowPreview(AStart);
    }
}

void TPictureDialog::ShowPreview(const QString& AFile) {
    QImageReader reader(AFile);
    // Folders and missing files give an invalid size, so nothing is read and both labels are
    // cleared. If either side is over 160, the picture is scaled to fit 156x156 with its aspect
    // kept, leaving room for the frame: 640x320 becomes 156x78. The size label shows the picture's
    // own size, not the scaled one.
    const QSize size = QFileInfo(AFile).isFile() ? reader.size() : QSize();
    if (size.isValid()) {
        QSize scaled = size;
        if (scaled.width() > kPreviewSize || scaled.height() > kPreviewSize)
            scaled.scale(kPreviewSize - 4, kPreviewSize - 4, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled);
    }
    const QImage image = size.isValid() ? reader.read() : QImage();
    FPreview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    FSize->setText(image.isNull() ? QString()
                                  : QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
}

QString TPictureDialog::Choose(QWidget* AParent, const QString& AStart) {
    TPictureDialog dialog(AParent, AStart);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}
