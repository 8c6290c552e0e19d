// Every writer's files decoded by independent readers (Qt and ImageMagick; pngfix and
// zlib for the PNG structure).
#include "core/UUtils.h"

#include "core/ColorQuantizer.h"
#include "core/ImageWriterTestSupport.h"

#include <array>
#include <set>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace imagetest;

namespace {

class ImageWriterTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QTemporaryDir FDir;
};

TEST_F(ImageWriterTest, ExtensionSelectsTheFormatCaseInsensitively) {
    struct Case {
        const char* name;
        const char* magic; // nullptr: nothing may be written
    };
    const Case cases[] = {
        {"a.bmp", "BM"},           {"b.BMP", "BM"},
        {"c.jpg", "\xFF\xD8\xFF"}, {"d.JPG", "\xFF\xD8\xFF"},
        {"e.Gif", "GIF8"},         {"f.png", "\x89PNG\r\n\x1A\n"},
        {"g.jpeg", nullptr},       {"h.tif", nullptr},
        {"noextension", nullptr},  {"folder.png/shot", nullptr},
        {"trailingdot.", nullptr},
    };
    ASSERT_TRUE(QDir(FDir.path()).mkdir("folder.png"));
    const Bitmap32 picture = MakePicture(9, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveImageFile(picture, Path(c.name)), c.magic != nullptr);
        if (c.magic)
            EXPECT_TRUE(ReadAll(Path(c.name)).startsWith(c.magic));
        else
            EXPECT_FALSE(QFileInfo::exists(Path(c.name)));
    }
}

TEST_F(ImageWriterTest, BmpKeepsEveryPixelAndAlpha) {
    for (const auto [w, h] : {std::array{1, 1}, std::array{7, 5}, std::array{301, 203}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const Bitmap32 picture = MakePicture(w, h);
        const QString path = Path("shot.bmp");
        ASSERT_TRUE(SaveImageFile(picture, path));
        EXPECT_EQ(ReadAll(path).size(), 14 + 124 + w * h * 4);
        for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
            const Difference d = Compare(picture, decoded, true);
            ASSERT_TRUE(d.sameSize);
            EXPECT_EQ(d.maxChannel, 0);
        }
    }
}

TEST_F(ImageWriterTest, PngIsRgbAndExactWithAlphaDropped) {
    for (const auto [w, h] : {std::array{1, 1}, std::array{7, 5}, std::array{640, 480}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        const Bitmap32 picture = MakePicture(w, h); // transparent pixels carry colour
        const QString path = Path("shot.png");
        ASSERT_TRUE(SaveImageFile(picture, path));
        const QByteArray file = ReadAll(path);
        // IHDR: bit depth 8, colour type 2, interlace 0.
        ASSERT_GE(file.size(), 33);
        EXPECT_EQ(file.mid(12, 4), "IHDR");
        EXPECT_EQ(file[24], 8);
        EXPECT_EQ(file[25], 2);
        EXPECT_EQ(file[28], 0);
        EXPECT_EQ(QProcess::execute("pngfix", {"-q", path}), 0);
        for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
            const Difference d = Compare(picture, decoded, false);
            ASSERT_TRUE(d.sameSize);
            EXPECT_EQ(d.maxChannel, 0);
        }
    }
}

int Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Rows built so that each of the five PNG filters is the clear best for some of them:
// the decoders then check every filter's arithmetic. A row that Paeth predicts exactly
// from a random row above only ever picks "up", so the Paeth rows mix in random bytes
// and tune the row above to meet every predictor case, the ties included.
Bitmap32 MakeFilterPicture(int w, int h) {
    const int n = 3 * w;
    const std::vector<std::uint8_t> blank(static_cast<std::size_t>(n), 0);
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h), blank);
    std::vector<std::uint8_t> zero = blank; // the row above the first
    for (int y = 0; y < h; ++y) {
        std::vector<std::uint8_t>& cur = rows[y];
        std::vector<std::uint8_t>& prev = y > 0 ? rows[y - 1] : zero;
        for (int i = 0; i < n; ++i) {
            const std::uint32_t r = Hash(std::uint32_t(y * n + i));
            const int a = i >= 3 ? cur[i - 3] : 0, c = i >= 3 ? prev[i - 3] : 0;
            switch (y % 6) {
            case 0:
                cur[i] = std::uint8_t(r);
                break; // noise
            case 1: {  // Paeth
                // Values of the byte above that make two of the predictor's distances equal.
                const int tieBC = 3 * c - 2 * a;                           // |a-c| == |a+b-2c|
                const int tieAC = (a - c) % 2 == 0 ? c - (a - c) / 2 : -1; // |b-c| == |a+b-2c|
                const int tie = r % 8 == 1 ? tieBC : r % 8 == 5 ? tieAC : -1;
                if (r % 4 == 0) {
                    cur[i] = std::uint8_t(r >> 8);
                    break;
                }
                if (a != c && tie >= 0 && tie <= 255) prev[i] = std::uint8_t(tie);
                cur[i] = std::uint8_t(Paeth(a, prev[i], c));
                break;
            }
            case 2:
                cur[i] = prev[i];
                break; // Up
            case 3:
                cur[i] = std::uint8_t((a + prev[i]) >> 1);
                break; // Average
            case 4:
                cur[i] = std::uint8_t(60 + i % 3);
                break; // Sub
            default:
                cur[i] = std::uint8_t(r % 10 == 0);
                break; // None
            }
        }
    }
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = rows[y].data() + 3 * x;
            b.SetPixel(x, y, color32::Make(p[0], p[1], p[2]));
        }
    return b;
}

// The filter type of each row, read by inflating the IDAT data with zlib.
std::vector<int> PngRowFilters(const QByteArray& file, int w, int h) {
    QByteArray z;
    for (qsizetype pos = 8; pos + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData() + pos);
        const qsizetype len = qsizetype(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        if (file.mid(pos + 4, 4) == "IDAT") z += file.mid(pos + 8, len);
        pos += 12 + len;
    }
    const std::size_t stride = 1 + std::size_t(w) * 3;
    std::vector<std::uint8_t> raw(stride * h);
    uLongf rawSize = uLongf(raw.size());
    std::vector<int> types;
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(z.constData()),
                   uLong(z.size())) != Z_OK ||
        rawSize != raw.size())
        return types;
    for (int y = 0; y < h; ++y)
        types.push_back(raw[y * stride]);
    return types;
}

std::set<int> PngFilterTypes(const QByteArray& file, int w, int h) {
    const std::vector<int> rows = PngRowFilters(file, w, h);
    return std::set<int>(rows.begin(), rows.end());
}

TEST_F(ImageWriterTest, PngUsesAllFiltersInOneStreamAcrossManyChunks) {
    const int w = 1600, h = 1400; // four strips on two threads, several IDAT chunks
    const Bitmap32 picture = MakeFilterPicture(w, h);
    const QString path = Path("filters.png");
    ASSERT_TRUE(SaveAsPNG(picture, path));
    const QByteArray file = ReadAll(path);
    EXPECT_GE(file.count("IDAT"), 2);
    EXPECT_EQ(PngFilterTypes(file, w, h), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(QProcess::execute("pngfix", {"-q", path}), 0);
    for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
        const Difference d = Compare(picture, decoded, false);
        ASSERT_TRUE(d.sameSize);
        EXPECT_EQ(d.maxChannel, 0);
    }
}

// A repeated row takes "up", a repeated black row "none" (the first of the filters
// that leave only zeros), as the full scoring would choose; the pixels stay exact.
TEST_F(ImageWriterTest, PngRepeatedRowsTakeTheFilterTheScoringWouldChoose) {
    const int w = 40, h = 8;
    Bitmap32 picture(w, h);
    const TColor32 rows[h] = {0xFF000000, 0xFF000000, 0xFF336699, 0xFF336699,
                              0xFF000000, 0xFF000000, 0xFF336699, 0xFF336699};
    for (int y = 0; y < h; ++y)
        picture.FillRect({0, y, w, y + 1}, rows[y]);
    picture.SetPixel(7, 3, 0x80336699); // the same colour, other alpha: not a repeat
    const QString path = Path("repeats.png");
    ASSERT_TRUE(SaveAsPNG(picture, path));
    const std::vector<int> filters = PngRowFilters(ReadAll(path), w, h);
    ASSERT_EQ(filters.size(), std::size_t(h));
    EXPECT_EQ(filters[1], 0); // black again: none
    EXPECT_EQ(filters[3], 2); // same colours scored in full: up
    EXPECT_EQ(filters[5], 0);
    EXPECT_EQ(filters[7], 2); // a repeat: up
    const Difference d = Compare(picture, DecodeWithQt(path), false);
    ASSERT_TRUE(d.sameSize);
    EXPECT_EQ(d.maxChannel, 0);
}

TEST_F(ImageWriterTest, JpegIsHighQualityWithoutChromaSubsampling) {
    const Bitmap32 picture = MakePhoto(320, 240);
    const QString path = Path("shot.jpg");
    ASSERT_TRUE(SaveImageFile(picture, path));
    EXPECT_EQ(MagickIdentify(path, "%Q"), "98");
    EXPECT_EQ(MagickIdentify(path, "%[jpeg:sampling-factor]"), "1x1,1x1,1x1");
    for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
        const Difference d = Compare(picture, decoded, false);
        ASSERT_TRUE(d.sameSize);
        EXPECT_GE(d.psnr, 45.0); // quality 98 at 4:4:4
    }
    // Sharp lines and uniform noise cost a little more; 4:2:0 would fall far below.
    const Bitmap32 mixed = MakePicture(320, 240);
    ASSERT_TRUE(SaveAsJPEG(mixed, path, 98));
    EXPECT_GE(Compare(mixed, DecodeWithQt(path), false).psnr, 43.0);
}

TEST_F(ImageWriterTest, GifKeepsUpTo256ColoursExactly) {
    for (const int colors : {1, 2, 255, 256}) {
        SCOPED_TRACE(colors);
        const Bitmap32 picture = MakeFewColors(67, 45, colors);
        const QString path = Path("few.gif");
        ASSERT_TRUE(SaveImageFile(picture, path));
        for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
            const Difference d = Compare(picture, decoded, false);
            ASSERT_TRUE(d.sameSize);
            EXPECT_EQ(d.maxChannel, 0);
        }
    }
}

// Without dithering the bound is per pixel as well as on average.
TEST_F(ImageWriterTest, GifQuantisesManyColoursWithinTheErrorBound) {
    struct Case {
        const char* what;
        Bitmap32 picture;
        double minPsnr;
        int maxError; // largest difference of one channel
    };
    const Case cases[] = {
        {"photo", MakePhoto(400, 300), 32.0, 32},
        {"a third uniform noise", MakePicture(400, 300), 29.0, 48},
        {"257 colours", MakeFewColors(64, 64, 257), 60.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path("many.gif");
        ASSERT_TRUE(SaveAsGIF(c.picture, path));
        EXPECT_LE(MagickIdentify(path, "%k").toInt(), 256);
        for (const QImage& decoded : {DecodeWithQt(path), DecodeWithMagick(path)}) {
            const Difference d = Compare(c.picture, decoded, false);
            ASSERT_TRUE(d.sameSize);
            EXPECT_GE(d.psnr, c.minPsnr);
            EXPECT_LE(d.maxChannel, c.maxError);
        }
    }
}

} // namespace
