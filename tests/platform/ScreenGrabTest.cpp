// Desktop and cursor grabs against the real X server of the test stack.
#include "platform/CursorTable.h"
#include "platform/ForeignXClient.h"
#include "platform/UScreenGrab.h"
#include "platform/x11/X11Platform.h"
#include "support/FakePlatform.h"
#include "support/TestWindows.h"

#include <cstring>
#include <memory>

#include <QCursor>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
constexpr TColor32 kColour = 0xFF123456;
const QRect kPlace(300, 200, 400, 300);

bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    return std::memcmp(a.Bits(), b.Bits(), std::size_t(a.Width()) * a.Height() * 4) == 0;
}

bool MovePointer(int x, int y) {
    QCursor::setPos(x, y);
    return WaitFor([&] { return CapturePlatform().PointerPos() == TPoint{x, y}; });
}
} // namespace

TEST(ScreenGrab, DesktopIsPixelExactAgainstAWindowOfKnownColour) {
    TColorWindow w(QColor::fromRgb(kColour), kPlace);
    ASSERT_TRUE(w.ShowAndWait());
    Bitmap32 shot;
    ASSERT_TRUE(WaitFor([&] {
        GrabDesktop(shot);
        return shot.PixelS(kPlace.left(), kPlace.top()) == kColour &&
               shot.PixelS(kPlace.right(), kPlace.bottom()) == kColour;
    }));
    const TRect screen = CapturePlatform().VirtualScreen();
    EXPECT_EQ(shot.Width(), screen.Width());
    EXPECT_EQ(shot.Height(), screen.Height());
    for (int y = kPlace.top(); y <= kPlace.bottom(); ++y)
        for (int x = kPlace.left(); x <= kPlace.right(); ++x)
            ASSERT_EQ(shot.Pixel(x, y), kColour);
    EXPECT_NE(shot.Pixel(kPlace.left() - 1, kPlace.top()), kColour);
    EXPECT_NE(shot.Pixel(kPlace.right() + 1, kPlace.bottom()), kColour);
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 13)
            ASSERT_EQ(shot.Pixel(x, y) >> 24, 255u);
}

TEST(ScreenGrab, GetImageFallbackGivesTheSamePictureAsSharedMemory) {
    TColorWindow w(QColor::fromRgb(kColour), kPlace);
    ASSERT_TRUE(w.ShowAndWait());
    auto noShm = CreateX11Platform(nullptr, false);
    Bitmap32 viaShm, viaGetImage;
    ASSERT_TRUE(WaitFor([&] {
        return CapturePlatform().GrabDesktop(viaShm) && noShm->GrabDesktop(viaGetImage) &&
               viaShm.PixelS(kPlace.left(), kPlace.top()) == kColour &&
               SamePixels(viaShm, viaGetImage);
    }));
}

// The shared segment becomes the picture's memory: a second grab into the same
// picture reuses it, a grab into another picture never writes into it, and a picture
// may outlive the platform that grabbed it.
TEST(ScreenGrab, APictureKeepsItsSegmentAndNoOtherGrabWritesIntoIt) {
    auto platform = CreateX11Platform(nullptr, true);
    std::unique_ptr<TColorWindow> window;
    // Shows colour at kPlace (in place of the last window) and grabs it into picture.
    const auto showAndGrab = [&](TColor32 colour, Bitmap32& picture) {
        window = std::make_unique<TColorWindow>(QColor::fromRgb(colour), kPlace);
        return window->ShowAndWait() && WaitFor([&] {
                   return platform->GrabDesktop(picture) &&
                          picture.PixelS(kPlace.left(), kPlace.top()) == colour;
               });
    };
    constexpr TColor32 kOther = 0xFF654321, kThird = 0xFF2B8C4D;
    Bitmap32 a, b;
    ASSERT_TRUE(showAndGrab(kColour, a));
    ASSERT_NE(a.Store(), nullptr);
    const TPixelStore* segment = a.Store();
    ASSERT_TRUE(platform->GrabDesktop(a));
    EXPECT_EQ(a.Store(), segment);

    ASSERT_TRUE(showAndGrab(kOther, b));
    EXPECT_NE(b.Store(), segment);
    EXPECT_EQ(a.Pixel(kPlace.left(), kPlace.top()), kColour); // a still shows the first grab

    // a grabs into its own segment again; b keeps its picture.
    ASSERT_TRUE(showAndGrab(kThird, a));
    EXPECT_EQ(a.Store(), segment);
    EXPECT_EQ(b.Pixel(kPlace.left(), kPlace.top()), kOther);

    const Bitmap32 copy = b; // copies have memory of their own
    EXPECT_EQ(copy.Store(), nullptr);
    EXPECT_TRUE(SamePixels(copy, b));
    platform.reset();
    EXPECT_EQ(b.Pixel(kPlace.left(), kPlace.top()), kOther);
    b.SetSize(b.Width() + 1, b.Height()); // lets the segment go after its connection
    EXPECT_EQ(b.Store(), nullptr);
}

TEST(ScreenGrab, UnreachableDisplayGivesEmptyResultsWithoutAborting) {
    auto none = CreateX11Platform(":65000");
    Bitmap32 b(4, 4);
    EXPECT_FALSE(none->GrabDesktop(b));
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(none->VirtualScreen().IsEmpty());
    EXPECT_TRUE(none->Monitors().empty());
    EXPECT_TRUE(none->ChildWindows(0).empty());
    int hx = 0, hy = 0;
    EXPECT_FALSE(none->CurrentCursor(b, hx, hy));
}

// An 8-bit display has no colour masks: pixels are colormap entries.
TEST(ScreenGrab, AnIndexedDisplayIsReadThroughItsColormap) {
    QProcess server;
    server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x8", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForReadyRead(10000)) << "no private Xvfb";
    const QByteArray display = ":" + server.readLine().trimmed();
    {
        // A blue root with a yellow window on it.
        TForeignXClient x(display.constData());
        ASSERT_TRUE(x.IsIndexed());
        x.PaintRoot(0x0000FF);
        x.ShowWindow(100, 50, 200, 100, 0xFFFF00);
        for (const bool shm : {true, false}) {
            auto platform = CreateX11Platform(display.constData(), shm);
            Bitmap32 shot;
            ASSERT_TRUE(platform->GrabDesktop(shot)) << shm;
            ASSERT_EQ(shot.Width(), 1280);
            EXPECT_EQ(shot.Pixel(10, 10), 0xFF0000FFu) << shm;
            EXPECT_EQ(shot.Pixel(1279, 799), 0xFF0000FFu) << shm;
            EXPECT_EQ(shot.Pixel(100, 50), 0xFFFFFF00u) << shm;
            EXPECT_EQ(shot.Pixel(299, 149), 0xFFFFFF00u) << shm;
            EXPECT_EQ(shot.Pixel(300, 150), 0xFF0000FFu) << shm;
        }
    }
    server.terminate();
    server.waitForFinished(5000);
}

TEST(ScreenGrab, RootCursorIsTheThemeArrowAtThePointerLessItsHotSpot) {
    // Openbox gives the root window the theme's left_ptr; nothing covers this point.
    ASSERT_TRUE(MovePointer(960, 500));
    Bitmap32 themeArrow;
    int hx = -1, hy = -1;
    GetScreenCursorImage(crArrow, themeArrow, hx, hy);
    Bitmap32 cursor;
    int x = 0, y = 0;
    GrabCursor(cursor, x, y);
    EXPECT_EQ(x, 960 - hx);
    EXPECT_EQ(y, 500 - hy);
    EXPECT_TRUE(SamePixels(cursor, themeArrow));
    // The theme's soft shadow survives as partial alpha.
    bool partial = false;
    for (int i = 0; i < cursor.Width() * cursor.Height(); ++i) {
        const TColor32 a = cursor.Bits()[i] >> 24;
        partial |= a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
}

TEST(ScreenGrab, IBeamCursorSitsUpAndLeftOfThePointerByItsHotSpot) {
    TColorWindow w(Qt::white, kPlace);
    w.setCursor(Qt::IBeamCursor);
    ASSERT_TRUE(w.ShowAndWait());
    ASSERT_TRUE(MovePointer(kPlace.center().x(), kPlace.center().y()));
    Bitmap32 cursor;
    int hx = 0, hy = 0;
    ASSERT_TRUE(WaitFor(
        [&] { return CapturePlatform().CurrentCursor(cursor, hx, hy) && hx > 1 && hy > 1; }));
    EXPECT_LT(hx, cursor.Width());
    EXPECT_LT(hy, cursor.Height());
    int x = 0, y = 0;
    GrabCursor(cursor, x, y);
    EXPECT_EQ(x, kPlace.center().x() - hx);
    EXPECT_EQ(y, kPlace.center().y() - hy);
}

TEST(ScreenGrab, ProgramCursorsComeFromTheCursorTable) {
    RegisterCursor(999, QStringLiteral(":/capture/cross.png"), 15, 15);
    Bitmap32 cross;
    int hx = 0, hy = 0;
    GetScreenCursorImage(999, cross, hx, hy);
    EXPECT_EQ(cross.Width(), 31);
    EXPECT_EQ(hx, 15);
    EXPECT_EQ(hy, 15);
    EXPECT_EQ(cross.Pixel(15, 15), 0xFF000000u); // the cross's black centre
    EXPECT_EQ(cross.Pixel(0, 0) >> 24, 0u);
    GetScreenCursorImage(12345, cross, hx, hy); // unknown number: transparent
    EXPECT_EQ(cross.Width(), 32);
    EXPECT_EQ(cross.Pixel(16, 16) >> 24, 0u);
}

TEST(ScreenGrab, WithoutCursorPicturesTheFallbacksApply) {
    TFakePlatform fake; // offers no cursor picture and no theme
    fake.Pointer = {70, 80};
    TCapturePlatform* previous = SetCapturePlatform(&fake);
    Bitmap32 cursor;
    int x = 0, y = 0;
    GrabCursor(cursor, x, y);
    EXPECT_EQ(x, 70); // hot spot (0, 0)
    EXPECT_EQ(y, 80);
    ASSERT_EQ(cursor.Width(), 32);
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(cursor.Bits()[i] >> 24, 0u);
    int hx = 0, hy = 0;
    GetScreenCursorImage(crArrow, cursor, hx, hy); // our own arrow picture
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, 1);
    EXPECT_EQ(cursor.Pixel(1, 1) >> 24, 255u);
    EXPECT_EQ(cursor.Pixel(30, 2) >> 24, 0u);
    GetScreenCursorImage(crHandPoint, cursor, hx, hy);
    EXPECT_EQ(hx, 9);
    EXPECT_EQ(cursor.Pixel(9, 1) >> 24, 255u); // the fingertip
    SetCapturePlatform(previous);
}
