// The capture overlay on Wayland, inside scripts/with-wayland-stack.sh: one window
// per output, driven by a virtual pointer (wl-pointer) and wtype. A drag from the
// first output into the second writes the rectangle grim sees there; Escape or a
// right click on the second output cancels; the running program takes the drag to the
// editor, whose "Send to File" writes the same rectangle.

#include "e2e/KaptoSandbox.h"
#include "platform/wayland/StackTools.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray SwayOutput(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("swaymsg"), args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// The layout's size in layout units, from sway's outputs.
QSize LayoutExtent() {
    QSize extent;
    const QJsonArray outputs =
        QJsonDocument::fromJson(
            SwayOutput({QStringLiteral("-t"), QStringLiteral("get_outputs"), QStringLiteral("-r")}))
            .array();
    for (const QJsonValue& o : outputs) {
        const QJsonObject r = o.toObject().value(QStringLiteral("rect")).toObject();
        extent = extent.expandedTo(
            {r.value(QStringLiteral("x")).toInt() + r.value(QStringLiteral("width")).toInt(),
             r.value(QStringLiteral("y")).toInt() + r.value(QStringLiteral("height")).toInt()});
    }
    return extent;
}

// The overlay's windows that sway shows full-screen.
int CountOverlays(const QJsonObject& node) {
    int n =
        node.value(QStringLiteral("name")).toString() == QStringLiteral("Kapto Screen Capture") &&
        node.value(QStringLiteral("fullscreen_mode")).toInt() == 1 &&
        node.value(QStringLiteral("visible")).toBool();
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& c : node.value(QLatin1String(children)).toArray())
            n += CountOverlays(c.toObject());
    return n;
}
// The layout rectangle of the first visible window with that title; empty if none.
QRect FindWindow(const QJsonObject& node, const QString& title) {
    if (node.value(QStringLiteral("name")).toString() == title &&
        node.value(QStringLiteral("visible")).toBool()) {
        const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
        return {r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                r.value(QStringLiteral("width")).toInt(),
                r.value(QStringLiteral("height")).toInt()};
    }
    for (const char* children : {"nodes", "floating_nodes"})
        for (const QJsonValue& c : node.value(QLatin1String(children)).toArray())
            if (const QRect r = FindWindow(c.toObject(), title); !r.isEmpty()) return r;
    return {};
}
QRect WindowRect(const QString& title) {
    return FindWindow(
        QJsonDocument::fromJson(SwayOutput({QStringLiteral("-t"), QStringLiteral("get_tree")}))
            .object(),
        title);
}

int OverlayWindows() {
    return CountOverlays(
        QJsonDocument::fromJson(SwayOutput({QStringLiteral("-t"), QStringLiteral("get_tree")}))
            .object());
}

// Pure red pixels (the crosshair's colour) in grim's picture within area.
int RedPixels(const Bitmap32& picture, const TRect& area) {
    const TRect r = area.Intersected(picture.BoundsRect());
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const TColor32* row = picture.ScanLine(y);
        for (int x = r.Left; x < r.Right; ++x)
            n += (row[x] & 0xFFFFFFu) == 0xFF0000u;
    }
    return n;
}

// Every pixel within area grey (the overlay's darkened picture), none of the
// desktop's coloured pattern.
bool IsGrey(const Bitmap32& picture, const TRect& area) {
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TColor32* row = picture.ScanLine(y);
        for (int x = area.Left; x < area.Right; ++x) {
            const TColor32 c = row[x];
            if (((c >> 16) & 255) != ((c >> 8) & 255) || ((c >> 8) & 255) != (c & 255))
                return false;
        }
    }
    return true;
}

// grim's picture once two in a row agree (the background is drawn again after an
// output changed).
Bitmap32 SettledGrimPicture() {
    Bitmap32 grim, before;
    for (int i = 0; i < 50; ++i) {
        before = grim;
        grim = GrimPicture();
        if (grim.Width() == 4161 && before.Width() == 4161 && Difference(before, grim).empty())
            break;
    }
    return grim;
}

// Whether shot equals the rectangle of grim's picture at (x, y), give or take a few
// pixels (the picture holds the layout at 1.5 pixels per unit).
bool IsGrimRectangleNear(const Bitmap32& grim, const Bitmap32& shot, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            Bitmap32 cut(shot.Width(), shot.Height());
            grim.DrawTo(cut, 0, 0, {x + dx, y + dy, x + dx + shot.Width(), y + dy + shot.Height()});
            if (Difference(cut, shot).empty()) return true;
        }
    return false;
}

class WaylandRegion : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("KAPTO_STACK_OUTPUTS") !=
            QStringLiteral("1920x1080@1,1280x800@1.5"))
            GTEST_SKIP() << "needs the stack's two outputs (scripts/with-wayland-stack.sh)";
        // The pointer and a keyboard first: the headless seat has neither, and a
        // client makes its own only when the seat's first one appears. wtype's
        // keyboard lives while it waits.
        Pointer.start(QStringLiteral(WL_POINTER), {});
        ASSERT_TRUE(Pointer.waitForStarted());
        Keyboard.start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("600000"),
                                                 QStringLiteral("-k"), QStringLiteral("Shift_L")});
        ASSERT_TRUE(Keyboard.waitForStarted());
        // The capture tests before these leave the second output turned.
        SwayMsg({QStringLiteral("output"), QStringLiteral("HEADLESS-2"),
                 QStringLiteral("transform"), QStringLiteral("normal")});
        QSize extent = LayoutExtent();
        for (QDeadlineTimer deadline(10000); extent != QSize(2773, 1080) && !deadline.hasExpired();
             extent = LayoutExtent())
            QThread::msleep(50);
        ASSERT_EQ(extent, QSize(2773, 1080));
        ASSERT_TRUE(Act(
            QStringLiteral("extent %1 %2 move 100 100").arg(extent.width()).arg(extent.height())));
        ASSERT_TRUE(Box.WriteConfig(Box.ShotConfig()));
    }
    void TearDown() override {
        Keyboard.kill();
        Keyboard.waitForFinished(5000);
        if (Pointer.state() == QProcess::NotRunning) return;
        Pointer.closeWriteChannel();
        if (!Pointer.waitForFinished(5000)) Pointer.kill();
    }

    // One line of wl-pointer actions, done.
    bool Act(const QString& actions) {
        Pointer.write((actions + QLatin1Char('\n')).toUtf8());
        QDeadlineTimer deadline(10000);
        while (!Pointer.canReadLine())
            if (deadline.hasExpired() || !Pointer.waitForReadyRead(int(deadline.remainingTime())))
                return false;
        return Pointer.readLine().trimmed() == "ok";
    }

    // The program on Qt's Wayland platform, as in a Wayland session.
    QProcessEnvironment WaylandEnvironment() const {
        QProcessEnvironment env = Box.Environment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // `kapto region --output file` (the running program's `kapto region` without a
    // file), its overlay open on every output.
    void StartRegion(QProcess& region, const QString& file) {
        region.setProcessEnvironment(WaylandEnvironment());
        QStringList args{QStringLiteral("region")};
        if (!file.isEmpty()) args << QStringLiteral("--output") << file;
        region.start(QStringLiteral(KAPTO_BINARY), args);
        QDeadlineTimer deadline(30000);
        while (OverlayWindows() < 2 && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_EQ(OverlayWindows(), 2) << region.readAllStandardError().toStdString();
    }

    QProcess Pointer;
    QProcess Keyboard;
    TKaptoSandbox Box;
};

TEST_F(WaylandRegion, DragAcrossOutputsWritesGrimsRectangle) {
    const Bitmap32 grim = SettledGrimPicture();
    ASSERT_EQ(grim.Width(), 4161);
    const QString file = Box.ShotFolder() + QStringLiteral("/../region.png");
    QProcess region;
    StartRegion(region, file);
    // From (1700, 300) on the first output to (2200, 500) on the second, in layout units.
    ASSERT_TRUE(Act(QStringLiteral("move 1700 300 down left glide 2200 500 12 up left")));
    ASSERT_TRUE(region.waitForFinished(30000));
    ASSERT_EQ(region.exitCode(), 0) << region.readAllStandardError().toStdString();

    QImage image(file);
    ASSERT_FALSE(image.isNull());
    Bitmap32 shot;
    shot.FromQImage(image);
    // The picture holds the layout at 1.5 picture pixels per unit (a unit or so more
    // across, where the second output's width is not whole).
    EXPECT_NEAR(shot.Width(), 750, 2);
    EXPECT_EQ(shot.Height(), 300);
    EXPECT_TRUE(IsGrimRectangleNear(grim, shot, 2550, 450))
        << "the shot is no rectangle of grim's picture near (2550, 450)";
}

TEST_F(WaylandRegion, ResidentDragAcrossOutputsEditorSendsGrimsRectangleToFile) {
    const Bitmap32 grim = SettledGrimPicture();
    ASSERT_EQ(grim.Width(), 4161);
    TConfiguration config = Box.ShotConfig();
    config.ShowEditor = true;
    ASSERT_TRUE(Box.WriteConfig(config));
    QProcess* resident = Box.Start(WaylandEnvironment());
    ASSERT_NE(resident, nullptr);
    // `kapto region` hands the shot to the running program.
    QProcess region;
    StartRegion(region, {});
    ASSERT_TRUE(Act(QStringLiteral("move 1700 300 down left glide 2200 500 12 up left")));
    const QString editorTitle = QStringLiteral("Kapto - Annotation Editor");
    QRect editor;
    for (QDeadlineTimer deadline(30000); editor.isEmpty() && !deadline.hasExpired();
         editor = WindowRect(editorTitle))
        QThread::msleep(50);
    ASSERT_FALSE(editor.isEmpty()) << "no editor";
    ASSERT_TRUE(Box.Shots().isEmpty()) << "a file before the editor sent one";
    // "Send to File" on the editor's tool bar, clicked again until the file is there:
    // the window takes input only once sway has placed it.
    QImage image;
    QDeadlineTimer deadline(30000);
    do
        ASSERT_TRUE(Act(QStringLiteral("move %1 %2 glide %3 %4 2 down left up left")
                            .arg(editor.x() + 110)
                            .arg(editor.y() + 12)
                            .arg(editor.x() + 114)
                            .arg(editor.y() + 16)));
    while (!Box.WaitForShot(1, &image, 500) && !deadline.hasExpired());
    ASSERT_FALSE(image.isNull()) << "no file sent";
    Bitmap32 shot;
    shot.FromQImage(image.convertToFormat(QImage::Format_ARGB32));
    EXPECT_NEAR(shot.Width(), 750, 2);
    EXPECT_EQ(shot.Height(), 300);
    EXPECT_TRUE(IsGrimRectangleNear(grim, shot, 2550, 450))
        << "the sent file is no rectangle of grim's picture near (2550, 450)";
}

TEST_F(WaylandRegion, CrosshairFollowsThePointerOnTheFirstOutput) {
    // Once both windows show the darkened picture, the pointer moved over the first
    // output: its window draws the crosshair there, as grim sees it (the first output
    // is 1.5 times enlarged in grim's picture).
    const QString file = Box.ShotFolder() + QStringLiteral("/../hover.png");
    QProcess region;
    StartRegion(region, file);
    const auto shown = [](const Bitmap32& grim) {
        return grim.Width() == 4161 && IsGrey(grim, {10, 10, 60, 60}) &&
               IsGrey(grim, {2900, 10, 2950, 60});
    };
    Bitmap32 grim = GrimPicture();
    for (QDeadlineTimer deadline(20000); !shown(grim) && !deadline.hasExpired();)
        grim = GrimPicture();
    ASSERT_TRUE(shown(grim)) << "the overlay is not on both outputs";
    ASSERT_TRUE(Act(QStringLiteral("move 1500 900 glide 1520 910 2")));
    const TRect column{2270, 0, 2290, 1620}; // the vertical line at x = 1520
    int red = 0;
    for (QDeadlineTimer deadline(10000); red < 1000 && !deadline.hasExpired();)
        red = RedPixels(GrimPicture(), column);
    EXPECT_GE(red, 1000) << "no crosshair on the first output";
    region.kill();
    region.waitForFinished(5000);
}

TEST_F(WaylandRegion, EscapeOrRightClickOnTheSecondOutputCancels) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "right click");
        const QString file = Box.ShotFolder() + QStringLiteral("/../cancelled.png");
        // Each time from the first output, where the overlay opens with the focus.
        ASSERT_TRUE(Act(QStringLiteral("move 100 100")));
        QProcess region;
        StartRegion(region, file);
        // Onto the second output's window (a motion gives it the pointer), then the
        // key or the click, again until the overlay ends: the window takes input only
        // once sway has placed it.
        QDeadlineTimer deadline(30000);
        do {
            ASSERT_TRUE(Act(QStringLiteral("move 2250 150 glide 2300 200 3")));
            if (escape) // the keyboard follows the pointer to the second output's window
                ASSERT_EQ(QProcess::execute(QStringLiteral("wtype"),
                                            {QStringLiteral("-k"), QStringLiteral("Escape")}),
                          0);
            else
                ASSERT_TRUE(Act(QStringLiteral("down right up right")));
        } while (!region.waitForFinished(500) && !deadline.hasExpired());
        ASSERT_EQ(region.state(), QProcess::NotRunning);
        EXPECT_EQ(region.exitCode(), 1);
        EXPECT_FALSE(QFile::exists(file));
    }
}

} // namespace
