// How the editor ends: the question before unsent annotations are thrown away, a
// window destroyed by another program, the memory of a long chain of shots; and the
// Undo and Redo buttons, which decide what counts as unsent.
#include "editor/EditorWindowFixture.h"

#include "editor/frames/ToolFrame.h"
#include "platform/ForeignXClient.h"

#include <unistd.h>

#include <fstream>

#include <QAbstractButton>
#include <QAccessible>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QUndoStack>

namespace {

// Answers the next question box once it has the keyboard, as a user would: with a key,
// or with a click on the button of that caption; keeps what the box showed. The answer
// comes from a timer, since the box runs its own loop inside the close that asked.
class TQuestionAnswer {
public:
    explicit TQuestionAnswer(const QString& keyOrButton) {
        QObject::connect(&FPoll, &QTimer::timeout, [this, keyOrButton] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed() ||
                !box->isActiveWindow())
                return;
            FPoll.stop();
            Seen = true;
            Text = box->text();
            QAbstractButton* pick = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                Buttons << b->text();
                if (b->text() == keyOrButton) pick = b;
            }
            Buttons.sort();
            if (pick) {
                const QPoint at = pick->mapToGlobal(pick->rect().center());
                Xdo({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
            } else {
                Xdo({"key", keyOrButton});
            }
        });
        FPoll.start(50);
    }

    bool Seen = false;
    QString Text;
    QStringList Buttons; // sorted

private:
    QTimer FPoll;
};

// The window manager's close (Alt+F4 under the test stack's openbox).
void CloseByWindowManager(TEditorForm& form) {
    form.activateWindow();
    WaitFor([&] { return form.isActiveWindow(); }, 2000);
    Xdo({"key", "alt+F4"});
}

class EditorClosing : public EditorWindow {
protected:
    // An object added as the add-tool gesture adds it, with its undo step.
    TToolBase* AddShape() {
        TToolBase* shape = AddTool(2, 0, 0);
        View().SetObjectGeometry(shape, {100, 100, 200, 160}, {});
        Form->Interaction()->OnObjectAdded(shape);
        return shape;
    }
    bool Closed() {
        return WaitFor([&] { return !Form->isVisible(); }, 5000);
    }
    void Reopen() {
        Form->ReleaseShot();
        Form->Prepare();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }
};

TEST_F(EditorClosing, UnsentAnnotationsAreDiscardedOnlyAfterTheQuestion) {
    AddShape();
    const int objects = ObjectCount();
    TQuestionAnswer seen("Escape");
    CloseByWindowManager(*Form);
    ASSERT_TRUE(WaitFor([&] { return seen.Seen; }));
    EXPECT_EQ(seen.Text, "Discard the annotations?");
    EXPECT_EQ(seen.Buttons, (QStringList{"Cancel", "Discard"}));
    ASSERT_TRUE(
        WaitFor([&] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
    QTest::qWait(200);
    EXPECT_TRUE(Form->isVisible()); // Escape is Cancel: the annotations stay
    EXPECT_EQ(ObjectCount(), objects);

    TQuestionAnswer discarded("Discard");
    CloseByWindowManager(*Form);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(discarded.Seen);
}

TEST_F(EditorClosing, NoQuestionWhenNothingChangedSinceOpeningOrSending) {
    TQuestionAnswer seen("Escape"); // should no question come
    CloseByWindowManager(*Form);    // nothing changed
    EXPECT_TRUE(Closed());

    Reopen();
    AddShape();
    QTest::mouseClick(Form->btClipboard, Qt::LeftButton); // sent: nothing is lost
    CloseByWindowManager(*Form);
    EXPECT_TRUE(Closed());

    Reopen();
    AddShape();
    QTest::mouseClick(Form->btUndo, Qt::LeftButton); // back to the shot as opened
    CloseByWindowManager(*Form);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(seen.Seen);
}

TEST_F(EditorClosing, TakeScreenShotAsksTooAndCancelKeepsTheEditor) {
    AddShape();
    TQuestionAnswer seen("Return"); // the default answer is Cancel
    QTest::mouseClick(Form->btTakeScreenShot, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return seen.Seen; }));
    ASSERT_TRUE(
        WaitFor([&] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->Tag(), TEditorForm::mrClosed);

    TQuestionAnswer discarded("Discard");
    QTest::mouseClick(Form->btTakeScreenShot, Qt::LeftButton);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Form->Tag(), TEditorForm::mrTakeScreenShot);
}

TEST_F(EditorClosing, UndoAndRedoButtonsFollowTheHistory) {
    EXPECT_TRUE(Form->btUndo->toolTip().contains("Ctrl+Z"));
    EXPECT_TRUE(Form->btRedo->toolTip().contains("Ctrl+Y"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form->btUndo)->text(QAccessible::Name), "Undo");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form->btRedo)->text(QAccessible::Name), "Redo");
    EXPECT_FALSE(Form->btUndo->isEnabled());
    EXPECT_FALSE(Form->btRedo->isEnabled());
    const int objects = ObjectCount();
    AddShape();
    EXPECT_TRUE(Form->btUndo->isEnabled());
    EXPECT_FALSE(Form->btRedo->isEnabled());
    QTest::mouseClick(Form->btUndo, Qt::LeftButton);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_FALSE(Form->btUndo->isEnabled());
    EXPECT_TRUE(Form->btRedo->isEnabled());
    QTest::mouseClick(Form->btRedo, Qt::LeftButton);
    EXPECT_EQ(ObjectCount(), objects + 1);
    EXPECT_TRUE(Form->btUndo->isEnabled());
    EXPECT_FALSE(Form->btRedo->isEnabled());
}

// The editor's window destroyed by another client of the display: the opening ends
// as a close does, and the next opening gets a window of its own.
TEST(EditorLoss, AWindowDestroyedByAnotherClientCountsAsClosed) {
    TCapture capture = SetUpPipelineShot();
    QPointer<TEditorForm> first;
    bool ended = false;
    const int result = OpenEditor(capture, [&](TEditorForm& form) {
        first = &form;
        TForeignXClient other;
        ASSERT_TRUE(other.DestroyWindow(form.winId()));
        ended = WaitFor([&] { return !form.isVisible(); }, 10000);
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(result, TEditorForm::mrClosed);
    EXPECT_TRUE(first.isNull()); // it cannot be shown again

    bool shown = false;
    EXPECT_EQ(OpenEditor(capture,
                         [&](TEditorForm& form) {
                             shown = form.isVisible() && form.Shot()->View()->isVisible();
                         }),
              TEditorForm::mrClosed);
    EXPECT_TRUE(shown);
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int UnparentedFrames() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TToolFrame*>(w)) ++n;
    return n;
}

// "Take Screen Shot" with an object selected, shot after shot, as the pipeline runs it:
// from a handler of the main loop, which the chain does not return to. Each opening's
// frames must go with it.
TEST(EditorChain, ThirtyShotsWithASelectedObjectKeepMemoryFlat) {
    TCapture capture = SetUpPipelineShot();
    const auto shots = [&](int count) {
        for (int i = 0; i < count; ++i)
            OpenEditor(capture, [](TEditorForm& form) {
                TShot& shot = *form.Shot();
                shot.FAddToolID = 2;
                TToolBase* shape = shot.AddTool(100, 100); // selected, its frame shown
                shot.FAddToolID = 0;
                shot.SetObjectGeometry(shape, {100, 100, 220, 180}, {});
                QTest::mouseClick(form.btTakeScreenShot, Qt::LeftButton);
            });
    };
    long before = 0, after = 0;
    int frames = 0, framesBefore = 0;
    QEventLoop mainLoop;
    QTimer::singleShot(0, [&] {
        shots(5); // the first openings make what every later one reuses
        before = ResidentBytes();
        framesBefore = UnparentedFrames();
        shots(30);
        after = ResidentBytes();
        frames = UnparentedFrames();
        mainLoop.quit();
    });
    mainLoop.exec();
    std::printf("resident before %ld kB, after 30 shots %ld kB (%+.2f %%)\n", before / 1024,
                after / 1024, 100.0 * double(after - before) / double(before));
    EXPECT_EQ(frames, framesBefore);
    EXPECT_LT(double(after), double(before) * 1.02);
}

} // namespace
