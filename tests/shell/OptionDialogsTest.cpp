// The picture dialog's preview and the program dialog's list of executables.
#include "shell/OptionDialogs.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The test writes a 400 by 100 picture into a temporary folder, so both the preview and the size
// label are built from a real file.
TEST(OptionDialogs, ThePictureDialogPreviewsTheSelectedPicture) {
    QTemporaryDir dir;
    const QString file = dir.filePath("logo.png");
    QImage picture(400, 100, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(file));
    TPictureDialog dialog(nullptr, file);
    const QPixmap shown = dialog.Preview()->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 160); // shrunk to the preview, keeping its shape
    // The picture is four times as wide as it is high, so a preview no wider than 160 keeps its
    // shape only if its width is four times its height, e.g. 160 by 40.
    EXPECT_EQ(shown.width(), shown.height() * 4);
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "400 x 100"; }));
    // Asking for a file that was never written must clear the pixmap rather than keep the picture
    // shown before.
    dialog.ShowPreview(dir.filePath("none.png"));
    EXPECT_TRUE(dialog.Preview()->pixmap().isNull());
}

TEST(OptionDialogs, TheProgramDialogListsFoldersAndExecutablesOnly) {
    QTemporaryDir dir;
    QFile program(dir.filePath("paint"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // Permissions are set after closing so the file already exists; the owner's execute bit is
    // what should let it into the list.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    TProgramDialog dialog(nullptr, dir.filePath("paint"));
    // The filter pattern matches every name, so keeping the text file out must be done by the
    // proxy model, not by the name filter.
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Programs (*)"});
    auto* proxy = qobject_cast<QAbstractProxyModel*>(dialog.proxyModel());
    ASSERT_NE(proxy, nullptr);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(files, nullptr);
    const auto listed = [&] {
        QStringList names;
        const QModelIndex folder = proxy->mapFromSource(files->index(dir.path()));
        for (int i = 0; i < proxy->rowCount(folder); ++i)
            names << proxy->index(i, 0, folder).data().toString();
        names.sort();
        return names;
    };
    // The file system model fills its rows asynchronously, so the sorted listing is compared again
    // and again for up to 5000 ms until the folder and the program appear.
    QTRY_COMPARE_WITH_TIMEOUT(listed(), (QStringList{"paint", "sub"}), 5000);
}

} // namespace
