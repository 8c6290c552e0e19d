/*
 * Checks how LoadWatermark turns a file on disk into a Bitmap32. PNG files, recognised by their
 * extension in any letter case, keep per-pixel alpha. Every other format, PNG data under another
 * extension, and a GIF's transparent colour all come out fully opaque. Missing, damaged or empty
 * files, folders, pipes, devices and dangling links leave the picture empty, even when it held an
 * earlier picture. The fixture builds one 4 x 3 picture with mixed alphas, encodes it in memory
 * with Qt, writes it into a temporary folder and compares what LoadWatermark returns pixel by
 * pixel.
 */
#include "enhance/UEnhance.h"

#include "enhance/EnhanceTestUtil.h"
#include "support/HostileFiles.h"

#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 4-colour GIF89a whose colour index 3 is marked transparent. The LZW stream
// sends a clear code before every pair of pixels so that codes stay 3 bits wide.
QByteArray TinyGif(int w, int h, const std::vector<std::uint8_t>& indices) {
    QByteArray g("GIF89a");
    // Writes a 16-bit value low byte first, which is how GIF stores sizes and positions.
    auto u16 = [&g](int v) {
        g.append(char(v & 0xFF));
        g.append(char(v >> 8));
    };
    u16(w);
    u16(h);
    g.append(char(0x91)); // global table of 4 colours
    // Background colour index and pixel aspect byte, both zero.
    g.append(char(0));
    g.append(char(0));
    for (std::uint8_t c : {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0})
        g.append(char(c));
    g.append(QByteArray("\x21\xF9\x04\x01\x00\x00\x03\x00", 8)); // transparent index 3
    // Image descriptor: placed at 0,0, with the full size and no local colour table.
    g.append(char(0x2C));
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    g.append(char(0));
    g.append(char(2)); // minimum code size
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    // Packs each 3-bit code least significant bit first and flushes whole bytes. For codes 4, 0
    // and 1, the bits reach 0x44 after nine bits, so byte 0x44 is written and one bit stays
    // pending.
    auto code = [&](std::uint32_t c) {
        bits |= c << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // With a minimum code size of 2, code 4 is clear and code 5 is end of information.
        if (i % 2 == 0) code(4); // clear
        code(indices[i]);
    }
    code(5); // end
    // Writes the last partial byte, with its unused high bits zero.
    if (count > 0) data.append(char(bits & 0xFF));
    // GIF data goes in sub-blocks of at most 255 bytes, each led by its length. The zero byte
    // after them ends the image, and 0x3B ends the file.
    for (int i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        g.append(char(block.size()));
        g.append(block);
    }
    g.append(char(0));
    g.append(char(0x3B));
    return g;
}

class Watermark : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // Non-premultiplied ARGB32, so the PNG tests can expect every pixel back exactly,
        // translucent or not.
        FPicture = QImage(4, 3, QImage::Format_ARGB32);
        const QRgb pixels[] = {0xFFFF0000, 0x80FF0000, 0x0000FF00, 0xFF0000FF,
                               0x40112233, 0xFFFFFFFF, 0xFF00FF00, 0x00000000,
                               0xC0808080, 0xFF123456, 0x01020304, 0xFFABCDEF};
        for (int i = 0; i < 12; ++i)
            FPicture.setPixel(i % 4, i / 4, pixels[i]);
    }
    QString Path(const QString& name) const { return FDir.filePath(name); }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
    // returning void.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    }
    QByteArray Encoded(const char* format) const {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(FPicture.save(&buffer, format));
        return bytes;
    }
    // The loaded image compared with the fixture, alpha as expected.
    void ExpectPicture(const Bitmap32& b, bool keepsAlpha) const {
        ASSERT_EQ(b.Width(), 4);
        ASSERT_EQ(b.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const QRgb want = FPicture.pixel(x, y);
                const TColor32 got = b.Pixel(x, y);
                if (keepsAlpha) {
                    EXPECT_EQ(got, want) << x << "," << y;
                } else {
                    // Without alpha, every pixel must be opaque, but only pixels that were already
                    // opaque must keep their colour; the colour of translucent ones is left open.
                    EXPECT_EQ(got >> 24, 255u) << x << "," << y;
                    if (qAlpha(want) == 255) {
                        EXPECT_EQ(got, want) << x << "," << y;
                    }
                }
            }
    }

    QTemporaryDir FDir;
    QImage FPicture;
};

TEST_F(Watermark, PngKeepsAlphaInAnyLetterCase) {
    for (const char* name : {"mark.png", "mark.PNG", "mark.Png"}) {
        Bitmap32 b;
        // Each name is written as a separate file, so the letter case of the extension is the only
        // thing that differs between rounds.
        LoadWatermark(b, Write(name, Encoded("PNG")));
        ExpectPicture(b, true);
    }
}

TEST_F(Watermark, OtherFormatsAndMisnamedPngBecomeOpaque) {
    // mark.jpg.bmp shows that only the last suffix counts. png-inside.bmp holds real PNG data, so
    // the alpha decision follows the name, not the content.
    for (auto [name, format] :
         {std::pair{"mark.bmp", "BMP"}, {"mark.jpg.bmp", "BMP"}, {"png-inside.bmp", "PNG"}}) {
        Bitmap32 b;
        LoadWatermark(b, Write(name, Encoded(format)));
        ExpectPicture(b, false);
    }
}

TEST_F(Watermark, GifTransparentColourIsNotHonoured) {
    Bitmap32 b;
    // Indices 0 1 3 / 2 3 0: index 3, marked transparent, lands at (2,0) and (0,1).
    LoadWatermark(b, Write("mark.gif", TinyGif(3, 2, {0, 1, 3, 2, 3, 0})));
    ASSERT_EQ(b.Width(), 3);
    ASSERT_EQ(b.Height(), 2);
    // The zeros mark the two index-3 pixels: their colour is not checked, only that their alpha is
    // 255.
    const TColor32 expected[] = {0xFFFF0000, 0xFF00FF00, 0, 0xFF0000FF, 0, 0xFFFF0000};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b.Pixel(i % 3, i / 3) >> 24, 255u) << i;
        if (expected[i]) {
            EXPECT_EQ(b.Pixel(i % 3, i / 3), expected[i]) << i;
        }
    }
}

TEST_F(Watermark, MissingOrBrokenFilesGiveAnEmptyPicture) {
    const QByteArray png = Encoded("PNG");
    QByteArray noise(600, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    const QString paths[] = {
        Path("absent.png"),
        QString(),
        FDir.path(), // a folder
        Write("truncated.png", png.left(png.size() / 2)),
        Write("header-only.png", png.left(16)),
        Write("noise.png", noise),
        Write("noise.bmp", noise),
        Write("noise.gif", QByteArray("GIF89a") + noise),
        Write("empty.png", QByteArray()),
    };
    for (const QString& path : paths) {
        Bitmap32 b;
        // Loading a good picture first means a loader that returns early on failure without
        // clearing shows up as a non-empty result.
        LoadWatermark(b, Write("good.png", png)); // a previous picture must not linger
        ASSERT_FALSE(b.Empty());
        LoadWatermark(b, path);
        EXPECT_TRUE(b.Empty()) << path.toStdString();
    }
}

TEST_F(Watermark, SymbolicLinksAreFollowed) {
    const QString target = Write("real.png", Encoded("PNG"));
    ASSERT_TRUE(QFile::link(target, Path("link.png")));
    Bitmap32 b;
    LoadWatermark(b, Path("link.png"));
    ExpectPicture(b, true);
    // Removing the target leaves the link dangling. The same Bitmap32, already holding the
    // picture, must then come back empty.
    ASSERT_TRUE(QFile::remove(target));
    LoadWatermark(b, Path("link.png"));
    EXPECT_TRUE(b.Empty()) << "dangling link";
}

// A named pipe would block the shot until a writer came; a device is no picture.
TEST_F(Watermark, OnlyRegularFilesAreRead) {
    // TFifoGuard makes a named pipe at the path; Made reports whether that worked.
    TFifoGuard fifo(Path("pipe.png"));
    ASSERT_TRUE(fifo.Made());
    ASSERT_TRUE(QFile::link(Path("pipe.png"), Path("link.png")));
    // /dev/zero is a character device that reads endless zero bytes, so it can only be kept out by
    // checking the file type.
    for (const QString& path : {Path("pipe.png"), Path("link.png"), QString("/dev/zero")}) {
        Bitmap32 b;
        LoadWatermark(b, path);
        EXPECT_TRUE(b.Empty()) << path.toStdString();
    }
    EXPECT_FALSE(fifo.Released()) << "blocked on the pipe";
}

} // namespace
