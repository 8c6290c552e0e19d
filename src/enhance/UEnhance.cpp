/*
 * Turns a captured screen region into the finished shot: it copies the region, applies the edge
 * effect, then draws the caption and the watermark at their corners inside the edge margins. The
 * module-wide AnnotationImage and WatermarkImage are reused: PlaceCaption renders into
 * AnnotationImage, and EnhanceShot reloads WatermarkImage from its file on each call. ComputerName
 * and UserName are read once, during static initialisation, and ExpandMacros substitutes them into
 * caption text along with the time and date. CornerPosition is the one place that turns a corner,
 * an offset and an area into a drawing position.
 */
#include "enhance/UEnhance.h"

#include "core/RegularFile.h"
#include "enhance/Caption.h"
#include "enhance/EdgeEffect.h"
#include "gfx/PixelScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QSysInfo>

namespace {
// The names are read into 255-character buffers.
constexpr int kNameCapacity = 255;
// Without a shot to show it, a caption is drawn as far as it fits in this square.
constexpr int kMaxCaptionSide = 4096;

QString ReadComputerName() {
    return QSysInfo::machineHostName().left(kNameCapacity);
}

QString ReadUserName() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system sets no limit, and then a 16384-byte buffer is used.
    std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    QString name;
    // If the lookup fails or finds no entry, the USER environment variable is used; either way the
    // name is cut to 255 characters.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    else
        name = qEnvironmentVariable("USER");
    return name.left(kNameCapacity);
}

Bitmap32 BlendedImage() {
    Bitmap32 b;
    b.SetDrawMode(TDrawMode::dmBlend);
    return b;
}

// Every pixel blended onto an opaque background by its own alpha.
void Flatten(Bitmap32& shot, TColor background) {
    const TColor32 bg = color32::FromColor(background);
    ForEachNotOpaque(shot.Bits(), std::size_t(shot.Width()) * std::size_t(shot.Height()),
                     [bg](TColor32& p) { p = color32::Blend(p, bg); });
    shot.SetDrawMode(TDrawMode::dmOpaque);
}

QString ExpandedCaption(const TConfiguration& config) {
    QString text = config.AnnotationCaption;
    ExpandMacros(text);
    return text;
}

void SetOpacity(Bitmap32& picture, int opacityPercent) {
    // Computed in 64 bits and clamped, so an out-of-range percent cannot overflow; for example, 50
    // percent gives 50 * 255 / 100 = 127 after integer division, and 150 percent gives 255.
    picture.SetMasterAlpha(
        int(std::clamp<std::int64_t>(std::int64_t(opacityPercent) * 255 / 100, 0, 255)));
}

void PlaceAtCorner(Bitmap32& picture, int opacityPercent, TCorner corner, int offset,
                   const TRect& area, Bitmap32& shot) {
    SetOpacity(picture, opacityPercent);
    // Opacity is set even on an empty picture, and an empty picture is never drawn.
    if (picture.Empty()) return;
    // An unknown corner yields no position, and then nothing is drawn.
    if (const auto at = CornerPosition(corner, offset, area, picture.Width(), picture.Height()))
        picture.DrawTo(shot, at->X, at->Y);
}

// The caption at its corner of area: only the part that the shot shows is drawn, so
// that no caption makes a picture larger than the shot.
void PlaceCaption(const TConfiguration& config, const TRect& area, Bitmap32& shot) {
    const TCaption caption = PrepareCaption(ExpandedCaption(config), config);
    const TAnnotationLayout& l = caption.Layout;
    TRect shown;
    const auto at =
        CornerPosition(config.AnnotationCorner, config.AnnotationOffset, area, l.Width, l.Height);
    // The shot's bounds are moved into caption coordinates. For example, at the right-bottom
    // corner with area.Right 800, caption width 200 and offset 10, x = 590, so the shown columns
    // run from -590 to 210.
    if (at) shown = shot.BoundsRect().Translated(-at->X, -at->Y);
    // The returned rectangle is the drawn part within the caption, so it is added to the corner
    // position.
    const TRect drawn = RenderCaption(AnnotationImage, caption, config, shown);
    SetOpacity(AnnotationImage, config.AnnotationOpacity);
    if (!AnnotationImage.Empty())
        AnnotationImage.DrawTo(shot, at->X + drawn.Left, at->Y + drawn.Top);
}
} // namespace

const QString ComputerName = ReadComputerName();
const QString UserName = ReadUserName();
Bitmap32 AnnotationImage = BlendedImage();
Bitmap32 WatermarkImage = BlendedImage();

void ExpandMacros(QString& text, const QDateTime& now) {
    const QLocale locale = QLocale::system();
    text.replace(QStringLiteral("<TIME>"), locale.toString(now.time(), QLocale::LongFormat),
                 Qt::CaseInsensitive);
    text.replace(QStringLiteral("<DATE>"), locale.toString(now.date(), QLocale::LongFormat),
                 Qt::CaseInsensitive);
    text.replace(QStringLiteral("<COMPUTER NAME>"), ComputerName, Qt::CaseInsensitive);
    text.replace(QStringLiteral("<USER NAME>"), UserName, Qt::CaseInsensitive);
}

void ExpandMacros(QString& text) {
    ExpandMacros(text, QDateTime::currentDateTime());
}

void BuildAnnotation(Bitmap32& image, const TConfiguration& config) {
    RenderCaption(image, PrepareCaption(ExpandedCaption(config), config), config,
                  {0, 0, kMaxCaptionSide, kMaxCaptionSide});
}

void BuildAnnotation() {
    BuildAnnotation(AnnotationImage, Config);
}

void LoadWatermark(Bitmap32& image, const QString& fileName) {
    // Emptied first, so a failed open or read leaves no watermark, and PlaceAtCorner then skips
    // it.
    image.SetSize(0, 0);
    // Only a regular file is opened, and without waiting: a named pipe would hold the
    // shot until a writer came.
    QFile file;
    if (!OpenRegularFile(file, fileName)) return;
    QImageReader reader(&file);
    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) return;
    image.FromQImage(picture);
    // Only files with a png suffix keep their alpha, compared case-insensitively, so logo.PNG
    // keeps it as well.
    if (QFileInfo(fileName).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) != 0)
        MakeOpaque(image);
}

void LoadWatermark() {
    LoadWatermark(WatermarkImage, Config.WatermarkFilename);
}

std::optional<TPoint> CornerPosition(TCorner corner, int offset, const TRect& area, int width,
                                     int height) {
    // In 64 bits and limited, so that a damaged offset cannot overflow.
    const std::int64_t o = offset;
    std::int64_t x = 0, y = 0;
    switch (corner) {
    case TCorner::cornerLeftTop:
        x = area.Left + o;
        y = area.Top + o;
        break;
    case TCorner::cornerRighTop:
        x = std::int64_t(area.Right) - width - o;
        y = area.Top + o;
        break;
    case TCorner::cornerRightBottom:
        x = std::int64_t(area.Right) - width - o;
        y = std::int64_t(area.Bottom) - height - o;
        break;
    case TCorner::cornerLeftBottom:
        x = area.Left + o;
        y = std::int64_t(area.Bottom) - height - o;
        break;
    default:
        return std::nullopt;
    }
    // Limited to plus or minus 2^30 so the int conversion fits; for example, an offset of INT_MAX
    // at the left-top corner with area.Left 5 becomes 1073741824.
    constexpr std::int64_t kFar = std::int64_t(1) << 30;
    return TPoint{int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar))};
}

void EnhanceShot(Bitmap32& screen, const TRect& captureRect, const TConfiguration& config,
                 Bitmap32& shot) {
    // The size and both draw modes are set before the empty check, so even an empty capture leaves
    // the shot in blend mode.
    shot.SetSize(captureRect.Width(), captureRect.Height());
    shot.SetDrawMode(TDrawMode::dmBlend);
    screen.SetDrawMode(TDrawMode::dmOpaque);
    if (shot.Empty()) return;
    // The shot is cleared to transparent only when the capture reaches past the screen; otherwise
    // the copy covers every pixel.
    if (captureRect.Intersected(screen.BoundsRect()) != captureRect) shot.Clear(0);
    screen.DrawTo(shot, 0, 0, captureRect);

    if (config.Enhance.Contains(TEnhanceStyle::ehEdgeEffect)) {
        ApplyEdgeEffect(shot, config);
        // With the editor shown, the transparent margin is kept for it; otherwise it is blended
        // onto the chosen background.
        if (!config.ShowEditor) Flatten(shot, config.EdgeEfffectBackground);
    }
    int left, right, top, bottom;
    // Without ehEdgeEffect every margin is 0, so the area is the whole shot. For example, with a
    // border width of 3, each margin is 8, and an 800 x 600 shot gives the area 8, 8, 792, 592.
    GetEdgeMargins(config, left, right, top, bottom);
    const TRect area{left, top, shot.Width() - right, shot.Height() - bottom};

    if (config.Enhance.Contains(TEnhanceStyle::ehAnnotation)) PlaceCaption(config, area, shot);
    if (config.Enhance.Contains(TEnhanceStyle::ehWatermark)) {
        LoadWatermark(WatermarkImage, config.WatermarkFilename);
        PlaceAtCorner(WatermarkImage, config.WatermarkOpacity, config.WatermarkCorner,
                      config.WatermarkOffset, area, shot);
    }
}

void DrawCursorOnShot(Bitmap32& cursor, TPoint cursorPos, const TRect& captureRect,
                      Bitmap32& shot) {
    cursor.SetDrawMode(TDrawMode::dmBlend);
    // The cursor position is in screen coordinates, so the capture's origin is subtracted.
    cursor.DrawTo(shot, cursorPos.X - captureRect.Left, cursorPos.Y - captureRect.Top);
}
