/*
 * Thin wrappers over the shared object CapturePlatform() returns: desktop grabs, window bounds and
 * cursor support pass straight through, while cursor pictures are assembled here. A cursor comes
 * from the platform's current cursor, from a registered program cursor, from the cursor theme, or
 * from a bundled picture, in that order of preference, and always reaches the caller through
 * IconToBitmap. PrepareScreenGrab performs one throw-away cursor query and readies the sound, so
 * the first real shot does not pay for them.
 */
#include "platform/UScreenGrab.h"

#include "platform/CursorTable.h"
#include "platform/IconToBitmap.h"
#include "platform/SoundPlayer.h"

#include <QImage>
#include <QString>

namespace {
const QString kCameraSound = QStringLiteral(":/capture/camera.wav");

// Our own pictures for the standard cursors when the theme has none.
struct TFallback {
    const char* ThemeName;
    const char* Resource;
    int HotX, HotY;
};

// Only crArrow and crHandPoint have a theme name and a bundled fallback; any other number returns
// false and leaves f as it was. Hot spots are pixels of the bundled picture, e.g. (9, 1) for the
// hand.
bool StandardCursor(int number, TFallback& f) {
    if (number == crArrow)
        f = {"left_ptr", ":/capture/arrow.png", 1, 1};
    else if (number == crHandPoint)
        f = {"hand2", ":/capture/hand.png", 9, 1};
    else
        return false;
    return true;
}

// On a resource that does not load as an image, returns false and leaves picture untouched.
bool PictureFromResource(const QString& path, Bitmap32& picture) {
    QImage image(path);
    if (image.isNull()) return false;
    picture.FromQImage(image);
    return true;
}
} // namespace

bool IsCompositionEnabled() {
    return CapturePlatform().IsCompositionEnabled();
}

bool GetWindowBounds(TWindowId window, TRect& rect) {
    return CapturePlatform().GetWindowBounds(window, rect);
}

TWindowId GetForegroundWindow() {
    return CapturePlatform().ForegroundWindow();
}

QString WindowsUnavailableText() {
    return CapturePlatform().WindowsUnavailableText();
}

bool GrabDesktop(Bitmap32& target, bool withCursor) {
    TCapturePlatform& p = CapturePlatform();
    // Set on every call, so one grab's choice never carries over to the next.
    p.SetCursorInDesktop(withCursor);
    return p.GrabDesktop(target);
}

QString GrabDesktopError() {
    return CapturePlatform().GrabError();
}

TCursorSupport GetCursorSupport() {
    return CapturePlatform().CursorSupport();
}

QString CursorUnavailableText() {
    switch (GetCursorSupport()) {
    case TCursorSupport::InDesktop:
        return QStringLiteral("The compositor draws the cursor into the shot when \"Include "
                              "cursor\" is set in the options; it gives no cursor to place here.");
    case TCursorSupport::None:
        return QStringLiteral("This desktop gives programs no picture of the cursor.");
    case TCursorSupport::Picture:
        break;
    }
    return {};
}

// The position is the pointer less the hot spot: pointer (500, 300) with hot spot (9, 1) puts
// target's top-left at (491, 299).
void GrabCursor(Bitmap32& target, int& x, int& y) {
    TCapturePlatform& p = CapturePlatform();
    const TPoint pos = p.PointerPos();
    Bitmap32 picture;
    int hx = 0, hy = 0;
    if (p.CurrentCursor(picture, hx, hy)) {
        IconToBitmap(&picture, target);
    } else {
        // CurrentCursor may have written the hot spot before failing; zeroing it places the empty
        // picture at the pointer itself.
        hx = hy = 0;
        IconToBitmap(nullptr, target);
    }
    x = pos.X - hx;
    y = pos.Y - hy;
}

void GetScreenCursorImage(int number, Bitmap32& target, int& hotX, int& hotY) {
    Bitmap32 picture;
    // Zeroed first, so a number with no picture anywhere reports a (0, 0) hot spot.
    hotX = hotY = 0;
    bool found = false;
    QImage registered;
    TFallback f{};
    if (RegisteredCursorPicture(number, registered, hotX, hotY)) {
        picture.FromQImage(registered);
        found = true;
    } else if (StandardCursor(number, f)) {
        // A theme cursor brings its own hot spot; only the bundled picture takes the fixed one
        // below.
        found = CapturePlatform().ThemeCursor(f.ThemeName, picture, hotX, hotY);
        if (!found && PictureFromResource(f.Resource, picture)) {
            hotX = f.HotX;
            hotY = f.HotY;
            found = true;
        }
    }
    IconToBitmap(found ? &picture : nullptr, target);
}

QString CameraSoundResource() {
    return kCameraSound;
}

TWavePlay PlayCameraSound() {
    return PlayWaveResource(kCameraSound);
}

void PrepareScreenGrab(bool cameraSound) {
    CapturePlatform().PrepareGrab();
    Bitmap32 cursor;
    int x = 0, y = 0;
    // The cursor picture is discarded: the query is made only to ready the platform for the first
    // real one.
    GrabCursor(cursor, x, y);
    if (cameraSound) PrepareWaveResource(kCameraSound);
}
