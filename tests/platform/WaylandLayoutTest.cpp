// The Wayland desktop picture's geometry and the portal's file handling, without a
// compositor: layouts of outputs at mixed scales and transforms, a synthetic copy
// drawn into the picture, and which portal files are removed.

#include "platform/wayland/PortalScreenshot.h"
#include "platform/wayland/WlCompose.h"
#include "platform/wayland/WlOutputLayout.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(WaylandLayout, MixedScalesAreBroughtToTheLargest) {
    // 1920x1080 at scale 1, then 1280x800 at scale 1.5 (853x533 layout units).
    const std::vector<TWlOutputInfo> outputs{{{0, 0, 1920, 1080}, 1920, 1080, 0},
                                             {{1920, 0, 2773, 533}, 1280, 800, 0}};
    const TWlPictureLayout layout = PictureLayout(outputs);
    EXPECT_DOUBLE_EQ(layout.Scale, 1280.0 / 853);
    EXPECT_EQ(layout.Width, 4161);
    EXPECT_EQ(layout.Height, 1620);
    EXPECT_EQ(layout.ToPicture(outputs[1].Logical), (TRect{2881, 0, 4161, 800}));
}

TEST(WaylandLayout, LayoutStartsAtTheOutputsCorner) {
    // Outputs left of and above the origin: the picture starts at their corner.
    const std::vector<TWlOutputInfo> outputs{{{-1280, -200, 0, 824}, 1280, 1024, 0},
                                             {{0, 0, 1920, 1080}, 1920, 1080, 0}};
    const TWlPictureLayout layout = PictureLayout(outputs);
    EXPECT_EQ(layout.Width, 3200);
    EXPECT_EQ(layout.Height, 1280);
    EXPECT_EQ(layout.ToPicture(outputs[1].Logical), (TRect{1280, 200, 3200, 1280}));
}

TEST(WaylandLayout, LoneOutputKeepsItsDevicePixels) {
    // Scale 1.5 and turned a quarter: 800x1280 device pixels, 533x853 units.
    std::vector<TWlOutputInfo> outputs{{{100, 0, 633, 853}, 1280, 800, 1}};
    KeepLoneOutputNative(outputs);
    const TWlPictureLayout layout = PictureLayout(outputs);
    EXPECT_EQ(layout.Width, 800);
    EXPECT_EQ(layout.Height, 1280);
    EXPECT_DOUBLE_EQ(layout.Scale, 1.0);
}

// A 3x2 copy whose pixels number themselves, drawn at scale 1.
Bitmap32 Compose(std::int32_t transform, bool yInvert) {
    const std::uint32_t buffer[6] = {0, 1, 2, 3, 4, 5};
    int w = 3, h = 2;
    TransformedSize(transform, w, h);
    std::vector<TWlOutputInfo> outputs{{{0, 0, w, h}, 3, 2, transform}};
    const TWlPictureLayout layout = PictureLayout(outputs);
    Bitmap32 picture(layout.Width, layout.Height);
    picture.Clear(0);
    const TWlFrameBuffer frame{buffer, 3, 2, 12, 1 /* XRGB8888 */, yInvert};
    EXPECT_TRUE(ComposeOutput(frame, outputs[0], layout, picture));
    return picture;
}

std::vector<int> Numbers(const Bitmap32& picture) {
    std::vector<int> r;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            r.push_back(int(picture.Pixel(x, y) & 0xFF));
    return r;
}

TEST(WaylandLayout, TransformsTurnAndMirrorTheCopy) {
    struct TCase {
        std::int32_t Transform;
        bool YInvert;
        std::vector<int> Expected; // row by row
    };
    const TCase cases[] = {
        {0, false, {0, 1, 2, 3, 4, 5}}, {0, true, {3, 4, 5, 0, 1, 2}},
        {2, false, {5, 4, 3, 2, 1, 0}}, {4, false, {2, 1, 0, 5, 4, 3}},
        {1, false, {3, 0, 4, 1, 5, 2}}, {3, false, {2, 5, 1, 4, 0, 3}},
    };
    for (const TCase& c : cases) {
        const Bitmap32 picture = Compose(c.Transform, c.YInvert);
        EXPECT_EQ(Numbers(picture), c.Expected) << "transform " << c.Transform;
        EXPECT_EQ(picture.Pixel(0, 0) >> 24, 0xFFu) << "copies are opaque";
    }
}

TEST(PortalFile, OnlyTheRequestsOwnFileIsRemoved) {
    QTemporaryDir dir;
    const auto make = [&](const char* name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return path;
    };
    const QString before = make("before.png");
    // A file written before the request started is someone else's.
    const timespec old[2] = {{1000, 0}, {1000, 0}};
    utimensat(AT_FDCWD, QFile::encodeName(before).constData(), old, 0);
    const long long started = FileClockNow();
    const QString own = make("own.png");
    const QString linked = make("linked.png");
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_EQ(symlink(QFile::encodeName(linked).constData(), QFile::encodeName(link).constData()),
              0);
    const QString second = dir.filePath(QStringLiteral("second.png"));
    const QString shared = make("shared.png");
    ASSERT_EQ(::link(QFile::encodeName(shared).constData(), QFile::encodeName(second).constData()),
              0);

    EXPECT_FALSE(RemoveIfProducedSince(before, started));
    EXPECT_FALSE(RemoveIfProducedSince(link, started));   // a symbolic link
    EXPECT_FALSE(RemoveIfProducedSince(shared, started)); // a file with another name
    EXPECT_FALSE(RemoveIfProducedSince(dir.filePath(QStringLiteral("missing.png")), started));
    EXPECT_TRUE(RemoveIfProducedSince(own, started));
    EXPECT_FALSE(QFile::exists(own));
    for (const QString& kept : {before, link, linked, shared})
        EXPECT_TRUE(QFile::exists(kept));
}

} // namespace
