// Writes pictures of the editor into the build folder (test-output/editor-*.png), for a
// person to look at: the window with objects, the keyboard focus on a tool button, and
// the question asked before unsent annotations are thrown away.
#include "editor/EditorWindowFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace {

class EditorPictures : public EditorWindow {};

TEST_F(EditorPictures, PicturesOfTheWindowFocusAndDiscardQuestion) {
    const QDir out(QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output"));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    TToolBase* arrow = AddTool(1, 60, 60);
    View().SetObjectGeometry(arrow, {}, {{60, 60}, {240, 160}});
    TToolBase* shape = AddTool(2, 0, 0);
    View().SetObjectGeometry(shape, {300, 80, 460, 200}, {});
    Form->Interaction()->OnObjectAdded(shape);
    QTest::qWait(100);
    EXPECT_TRUE(Form->grab().save(out.filePath(QStringLiteral("editor.png"))));

    View().View()->setFocus();
    for (int i = 0; i < 40 && !Form->ToolBtn[1]->hasFocus(); ++i) // round to "Shape"
        Xdo({"key", "Tab"});
    QTest::qWait(100);
    EXPECT_TRUE(Form->grab().save(out.filePath(QStringLiteral("editor-focus.png"))));

    bool saved = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) return;
        poll.stop();
        QTest::qWait(100);
        saved = box->grab().save(out.filePath(QStringLiteral("editor-discard.png")));
        Xdo({"key", "Escape"});
    });
    poll.start(50);
    Form->close();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Form->isVisible());
}

} // namespace
