// Writes a picture of every options page into the build folder
// (test-output/options-<index>-<caption>.png), for a person to look at.
#include "shell/ShellTestSupport.h"

#include "controls/TreeView32.h"
#include "shell/UMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace {

class OptionScreenshots : public ShellTest {};

// The pages are pictured with two enhancement styles, the extra FTP fields holding a server and
// user name, and a watermark path that does not exist.
TEST_F(OptionScreenshots, EveryPageIsWrittenToTheBuildFolder) {
    Config.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehAnnotation};
    Config.DstFTPMore = true;
    Config.DstFTP.Server = QStringLiteral("ftp.example.org");
    Config.DstFTP.Username = QStringLiteral("web");
    Config.WatermarkFilename = QStringLiteral("/no/such/picture.png");
    TMainForm form(std::make_unique<TFakeHotkeys>());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QDir out(QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output"));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    TTreeView32& tree = *form.FTreeView32;
    // Each page is shown by selecting its item and calling TreeView32Change, then given 20 ms to
    // paint. Index 3 with caption "A B" becomes options-03-a-b.png.
    for (int i = 0; i < TMainForm::kPageCount; ++i) {
        tree.SetSelected(tree.GetItemAbsoluteIndex(i));
        form.TreeView32Change(&tree);
        QTest::qWait(20);
        QString name = tree.GetItemAbsoluteIndex(i)->FCaption.toLower();
        name.replace(u' ', u'-');
        const QString file =
            out.filePath(QStringLiteral("options-%1-%2.png").arg(i, 2, 10, QChar(u'0')).arg(name));
        EXPECT_TRUE(form.grab().save(file)) << file.toStdString();
    }
}

} // namespace
