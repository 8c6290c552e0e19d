// Desktop and cursor grabs against the real X server of the test stack.
#include "platform/CursorTable.h"
#include "platform/ForeignXClient.h"
#include "platform/UScreenGrab.h"
#include "platform/x11/X11Platform.h"
#include "support/FakePlatform.h"
#include "support/TestWindows.h"

#include <cstring>
#include <memory>
#include <tuple>

#include <QCursor>
#include <QProcess>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {
// The colour is in ARGB form with an opaque alpha in the top byte. The tests read alpha as pixel
// >> 24.
constexpr TColor32 kColour = 0xFF123456;
// The rectangle is given as x, y, width, height. Qt's right() and bottom() are the last pixels
// inside it: 699 and 499.
const QRect kPlace(300, 200, 400, 300);

// Pictures of different sizes are never equal. Otherwise the comparison covers width × height × 4
// bytes from Bits(), with the product computed in size_t.
bool SamePixels(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    return std::memcmp(a.Bits(), b.Bits(), std::size_t(a.Width()) * a.Height() * 4) == 0;
}

// The move reaches the server asynchronously. WaitFor polls until the platform reports the pointer
// at the requested point.
bool MovePointer(int x, int y) {
    QCursor::setPos(x, y);
    return WaitFor([&] { return CapturePlatform().PointerPos() == TPoint{x, y}; });
}
} // namespace

TEST(ScreenGrab, DesktopIsPixelExactAgainstAWindowOfKnownColour) {
    TColorWindow w(QColor::fromRgb(kColour), kPlace);
    ASSERT_TRUE(w.ShowAndWait());
    Bitmap32 shot;
    // Grabs repeatedly until both corners show the colour, since a shown window may not be painted
    // yet.
    ASSERT_TRUE(WaitFor([&] {
        GrabDesktop(shot);
        return shot.PixelS(kPlace.left(), kPlace.top()) == kColour &&
               shot.PixelS(kPlace.right(), kPlace.bottom()) == kColour;
    }));
    const TRect screen = CapturePlatform().VirtualScreen();
    EXPECT_EQ(shot.Width(), screen.Width());
    EXPECT_EQ(shot.Height(), screen.Height());
    // An ASSERT inside the loop stops at the first wrong pixel rather than reporting thousands.
    for (int y = kPlace.top(); y <= kPlace.bottom(); ++y)
        for (int x = kPlace.left(); x <= kPlace.right(); ++x)
            ASSERT_EQ(shot.Pixel(x, y), kColour);
    // The pixels just outside the left and right edges differ from the colour, so the window sits
    // exactly where it was placed.
    EXPECT_NE(shot.Pixel(kPlace.left() - 1, kPlace.top()), kColour);
    EXPECT_NE(shot.Pixel(kPlace.right() + 1, kPlace.bottom()), kColour);
    // Sampling every 7th row and 13th column checks that every grabbed pixel is fully opaque.
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 13)
            ASSERT_EQ(shot.Pixel(x, y) >> 24, 255u);
}

TEST(ScreenGrab, GetImageFallbackGivesTheSamePictureAsSharedMemory) {
    TColorWindow w(QColor::fromRgb(kColour), kPlace);
    ASSERT_TRUE(w.ShowAndWait());
    // This opens a second platform on the default display with shared memory switched off, so its
    // grabs take the XGetImage path.
    auto noShm = CreateX11Platform(nullptr, false);
    Bitmap32 viaShm, viaGetImage;
    // Both paths are retried together until the window is drawn and the two pictures agree byte
    // for byte.
    ASSERT_TRUE(WaitFor([&] {
        return CapturePlatform().GrabDesktop(viaShm) && noShm->GrabDesktop(viaGetImage) &&
               viaShm.PixelS(kPlace.left(), kPlace.top()) == kColour &&
               SamePixels(viaShm, viaGetImage);
    }));
}

// The picture's memory serves the next grab into it: a shot after the first one
// touches no fresh memory.
TEST(ScreenGrab, ASecondGrabIntoAPictureReusesItsMemory) {
    Bitmap32 a;
    ASSERT_TRUE(CapturePlatform().GrabDesktop(a));
    const TColor32* bits = a.Bits();
    // Grabbing into the same picture again must leave Bits() unchanged.
    ASSERT_TRUE(CapturePlatform().GrabDesktop(a));
    EXPECT_EQ(a.Bits(), bits);
}

// A 16-bit display, 4000 pixels wide: the shared segment holds bands of about 130
// rows, each converted through the channel masks and put in its place. The picture
// matches XGetImage's, which reads the screen in one piece, and two windows of pure
// colour across the band boundaries come out exact.
TEST(ScreenGrab, SixteenBitScreenGrabbedBandByBandMatchesGetImage) {
    QProcess server;
    server.start(
        "Xvfb", {"-displayfd", "1", "-screen", "0", "4000x480x16", "-nolisten", "tcp", "-noreset"});
    ASSERT_TRUE(server.waitForReadyRead(10000)) << "no private Xvfb";
    const QByteArray name = ":" + server.readLine().trimmed();
    Display* d = XOpenDisplay(name.constData());
    ASSERT_NE(d, nullptr);
    const Window root = DefaultRootWindow(d);
    // Plain Xlib windows are used, whose background pixel is a raw 16-bit value in the server's
    // visual.
    const auto show = [&](int x, int y, int w, int h, unsigned long pixel) {
        const Window window =
            XCreateSimpleWindow(d, root, x, y, unsigned(w), unsigned(h), 0, 0, pixel);
        XMapWindow(d, window);
    };
    show(100, 100, 800, 200, 0xF800);   // red in 5-6-5
    show(2000, 250, 1999, 230, 0x001F); // blue, to the bottom right corner
    // XSync waits until the server has created and mapped the windows before any grab is
    // attempted.
    XSync(d, False);
    {
        // The platforms live in this block, so their connections close before XCloseDisplay and
        // before the server is stopped.
        auto viaShm = CreateX11Platform(name.constData(), true);
        auto viaGetImage = CreateX11Platform(name.constData(), false);
        Bitmap32 a, b;
        // The blue window spans x 2000..3998 and y 250..479, so (3998, 479) is its last pixel and
        // the bottom row of the screen. The grab is retried until it shows there.
        ASSERT_TRUE(
            WaitFor([&] { return viaShm->GrabDesktop(a) && a.PixelS(3998, 479) == 0xFF0000FFu; }));
        ASSERT_TRUE(viaGetImage->GrabDesktop(b));
        EXPECT_TRUE(SamePixels(a, b));
        // Full 5-bit and 6-bit channels must expand to 0xFF. Rows 131 and 262 fall beside the band
        // edges inside the red window, which spans 100..299. (899, 299) is its last pixel.
        for (const auto& [x, y, colour] : {std::tuple{100, 100, 0xFFFF0000u},
                                           {899, 299, 0xFFFF0000u},
                                           {500, 131, 0xFFFF0000u},
                                           {500, 262, 0xFFFF0000u},
                                           {2000, 250, 0xFF0000FFu},
                                           {3000, 393, 0xFF0000FFu}})
            EXPECT_EQ(a.Pixel(x, y), colour) << x << "," << y;
    }
    XCloseDisplay(d);
    server.terminate();
    server.waitForFinished(5000);
}

TEST(ScreenGrab, UnreachableDisplayGivesEmptyResultsWithoutAborting) {
    // No server listens on this display. A picture that starts as 4 by 4 must come back empty, and
    // every query must give an empty result.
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
        // The check confirms the premise that the 8-bit visual is indexed, before any colour is
        // compared.
        ASSERT_TRUE(x.IsIndexed());
        x.PaintRoot(0x0000FF);
        x.ShowWindow(100, 50, 200, 100, 0xFFFF00);
        // The shared-memory path and the XGetImage path must both translate through the colormap.
        for (const bool shm : {true, false}) {
            auto platform = CreateX11Platform(display.constData(), shm);
            Bitmap32 shot;
            ASSERT_TRUE(platform->GrabDesktop(shot)) << shm;
            ASSERT_EQ(shot.Width(), 1280);
            EXPECT_EQ(shot.Pixel(10, 10), 0xFF0000FFu) << shm;
            EXPECT_EQ(shot.Pixel(1279, 799), 0xFF0000FFu) << shm;
            EXPECT_EQ(shot.Pixel(100, 50), 0xFFFFFF00u) << shm;
            EXPECT_EQ(shot.Pixel(299, 149), 0xFFFFFF00u) << shm;
            // (300, 150) is the first pixel past the window, whose last pixel is (299, 149), so it
            // shows the root's blue again.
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
    // The theme's arrow and its hot spot serve as the reference picture.
    GetScreenCursorImage(crArrow, themeArrow, hx, hy);
    Bitmap32 cursor;
    int x = 0, y = 0;
    // GrabCursor returns the picture's top-left corner, which is the pointer position less the hot
    // spot.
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
    // Polls until CurrentCursor succeeds with a hot spot greater than 1 on both axes.
    ASSERT_TRUE(WaitFor(
        [&] { return CapturePlatform().CurrentCursor(cursor, hx, hy) && hx > 1 && hy > 1; }));
    // The hot spot must lie inside the cursor picture.
    EXPECT_LT(hx, cursor.Width());
    EXPECT_LT(hy, cursor.Height());
    int x = 0, y = 0;
    GrabCursor(cursor, x, y);
    EXPECT_EQ(x, kPlace.center().x() - hx);
    EXPECT_EQ(y, kPlace.center().y() - hy);
}

TEST(ScreenGrab, ProgramCursorsComeFromTheCursorTable) {
    // Registers cursor number 999 from a resource image with its hot spot at (15, 15). That is the
    // centre of the 31-pixel-wide cross checked below.
    RegisterCursor(999, QStringLiteral(":/capture/cross.png"), 15, 15);
    Bitmap32 cross;
    int hx = 0, hy = 0;
    GetScreenCursorImage(999, cross, hx, hy);
    EXPECT_EQ(cross.Width(), 31);
    EXPECT_EQ(hx, 15);
    EXPECT_EQ(hy, 15);
    EXPECT_EQ(cross.Pixel(15, 15), 0xFF000000u); // the cross's black centre
    EXPECT_EQ(cross.Pixel(0, 0) >> 24, 0u);
    // An unregistered number gives a 32 by 32 picture that is transparent throughout.
    GetScreenCursorImage(12345, cross, hx, hy); // unknown number: transparent
    EXPECT_EQ(cross.Width(), 32);
    EXPECT_EQ(cross.Pixel(16, 16) >> 24, 0u);
}

TEST(ScreenGrab, WithoutCursorPicturesTheFallbacksApply) {
    TFakePlatform fake; // offers no cursor picture and no theme
    fake.Pointer = {70, 80};
    // The global platform is replaced by the fake one. SetCapturePlatform returns the previous
    // platform, which is put back at the end.
    TCapturePlatform* previous = SetCapturePlatform(&fake);
    Bitmap32 cursor;
    int x = 0, y = 0;
    GrabCursor(cursor, x, y);
    // With no cursor picture, the position equals the pointer, as if the hot spot were (0, 0). The
    // picture is 32 by 32 and fully transparent.
    EXPECT_EQ(x, 70); // hot spot (0, 0)
    EXPECT_EQ(y, 80);
    ASSERT_EQ(cursor.Width(), 32);
    for (int i = 0; i < 32 * 32; ++i)
        ASSERT_EQ(cursor.Bits()[i] >> 24, 0u);
    int hx = 0, hy = 0;
    // With no theme, the program's own arrow is used. Its hot spot is (1, 1), where its first
    // opaque pixel lies.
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
