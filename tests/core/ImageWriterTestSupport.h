#pragma once
// Pictures and independent decoders for the image writer tests.

#include "gfx/Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QString>

namespace imagetest {

inline std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    return x ^ (x >> 16);
}

// Gradients, flat panels with lines and a noisy band, with alpha bands of 0, 128 and
// 255 whose transparent pixels still carry colour.
inline Bitmap32 MakePicture(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t alpha =
                (y * 3 / std::max(h, 1)) == 0 ? 255 : (x % 3 == 0 ? 0 : 128);
            std::uint32_t r, g, bl;
            if (x < w / 3) { // smooth gradient
                r = std::uint32_t(255 * x / std::max(w / 3, 1));
                g = std::uint32_t(255 * y / std::max(h, 1));
                bl = 128;
            } else if (x < 2 * w / 3) { // noise
                const std::uint32_t n = Hash(std::uint32_t(y * w + x));
                r = n & 0xFF;
                g = (n >> 8) & 0xFF;
                bl = (n >> 16) & 0xFF;
            } else { // flat panel with grid lines
                const bool line = x % 16 == 0 || y % 12 == 0;
                r = line ? 40 : 236;
                g = line ? 60 : 238;
                bl = line ? 200 : 240;
            }
            row[x] = color32::Make(r, g, bl, alpha);
        }
    }
    return b;
}

// Exactly `colors` distinct RGB values (alpha varies and must not count).
inline Bitmap32 MakeFewColors(int w, int h, int colors) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t i = std::uint32_t(y * w + x) % std::uint32_t(colors);
            b.SetPixel(x, y, (Hash(i + 1) & 0x00FFFFFF) | ((x & 1) ? 0xFF000000 : 0x40000000));
        }
    return b;
}

// Smooth colour fields with mild noise, like a photo: many more than 256 colours.
inline Bitmap32 MakePhoto(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w, fy = double(y) / h;
            const int n = int(Hash(std::uint32_t(y * w + x)) % 9) - 4;
            auto ch = [n](double v) { return std::uint32_t(std::clamp(int(v) + n, 0, 255)); };
            b.SetPixel(x, y,
                       color32::Make(ch(128 + 100 * std::sin(fx * 5 + fy * 2)),
                                     ch(128 + 90 * std::cos(fx * 3 - fy * 4)),
                                     ch(110 + 80 * std::sin(fy * 6 + 1))));
        }
    return b;
}

inline QImage DecodeWithQt(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// ImageMagick's reading of the file as 8-bit RGBA; a null image when it fails.
inline QImage DecodeWithMagick(const QString& path) {
    QProcess identify;
    identify.start("identify", {"-format", "%w %h", path});
    if (!identify.waitForFinished(30000) || identify.exitCode() != 0) return {};
    const QList<QByteArray> size = identify.readAllStandardOutput().split(' ');
    if (size.size() != 2) return {};
    const int w = size[0].toInt(), h = size[1].toInt();
    QProcess convert;
    convert.start("convert", {path, "-depth", "8", "rgba:-"});
    if (!convert.waitForFinished(30000) || convert.exitCode() != 0) return {};
    const QByteArray rgba = convert.readAllStandardOutput();
    if (rgba.size() != qsizetype(w) * h * 4) return {};
    QImage image(w, h, QImage::Format_ARGB32);
    const auto* p = reinterpret_cast<const std::uint8_t*>(rgba.constData());
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x, p += 4)
            row[x] = qRgba(p[0], p[1], p[2], p[3]);
    }
    return image;
}

// ImageMagick's answer to an identify format string, trimmed.
inline QString MagickIdentify(const QString& path, const QString& format) {
    QProcess identify;
    identify.start("identify", {"-format", format, path});
    identify.waitForFinished(30000);
    return QString::fromUtf8(identify.readAllStandardOutput()).trimmed();
}

struct Difference {
    int maxChannel = 0; // largest difference of one channel
    double psnr = 0;    // over R, G and B; infinity when equal
    bool sameSize = false;
};

// Compares the decoded picture with the original; alpha only when withAlpha, otherwise
// the decoded picture must be opaque.
inline Difference Compare(const Bitmap32& original, const QImage& decoded, bool withAlpha) {
    Difference d;
    d.sameSize = decoded.width() == original.Width() && decoded.height() == original.Height();
    if (!d.sameSize) return d;
    double squares = 0;
    for (int y = 0; y < original.Height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        for (int x = 0; x < original.Width(); ++x) {
            const TColor32 o = original.Pixel(x, y);
            const int dr = int(color32::RedOf(o)) - qRed(row[x]);
            const int dg = int(color32::GreenOf(o)) - qGreen(row[x]);
            const int db = int(color32::BlueOf(o)) - qBlue(row[x]);
            const int da = (withAlpha ? int(color32::AlphaOf(o)) : 255) - qAlpha(row[x]);
            d.maxChannel =
                std::max({d.maxChannel, std::abs(dr), std::abs(dg), std::abs(db), std::abs(da)});
            squares += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = squares / (3.0 * original.Width() * original.Height());
    d.psnr = mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
    return d;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace imagetest
