// How well the redaction styles hide text, measured on a window-like fixture with an
// account number, an e-mail address and a password in three fonts at 11 to 20 pixels,
// light and dark: OCR must read none of the secrets, also after 4x upscaling and
// sharpening, and a guess must not be confirmable, i.e. rendering the true text and
// its one-digit variants the same way and blurring or pixelating them at any strength
// must not single out the true text as the best match to the output.
#include "core/UConfiguration.h"
#include "enhance/RedactedArea.h"
#include "support/Ocr.h"
#include "support/RedactionFixture.h"

#include <QDir>
#include <QFontInfo>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct TStrength {
    TRedactStyle Style;
    int Value; // passes of the blur, pixel block size; the solid fill has none
};

const char* StyleName(TRedactStyle s) {
    switch (s) {
    case TRedactStyle::rsBlur:
        return "blur";
    case TRedactStyle::rsPixelate:
        return "pixelate";
    case TRedactStyle::rsSolid:
        return "solid";
    }
    return "?";
}

// Each style as fresh settings have it.
std::vector<TStrength> Defaults() {
    TConfiguration fresh;
    SetEditorDefaults(fresh);
    return {{TRedactStyle::rsBlur, fresh.BlurToolRadius},
            {TRedactStyle::rsPixelate, kDefaultPixelBlock},
            {TRedactStyle::rsSolid, 0}};
}

void Redact(Bitmap32& picture, const TRect& area, TStrength s) {
    TRedaction redaction;
    redaction.Style = s.Style;
    redaction.Passes = s.Value;
    redaction.BlockSize = s.Value;
    Bitmap32 hidden;
    RenderRedactedArea(picture, area, redaction, hidden);
    hidden.DrawTo(picture, area.Left, area.Top);
}

TRect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

Bitmap32 FromImage(const QImage& image) {
    Bitmap32 b;
    b.FromQImage(image);
    return b;
}

const TRedactionFixture& Fixture(bool dark) {
    static const TRedactionFixture light = RenderRedactionFixture(false);
    static const TRedactionFixture darkOne = RenderRedactionFixture(true);
    return dark ? darkOne : light;
}

// The fixture with every secret's area redacted.
Bitmap32 Redacted(bool dark, TStrength s) {
    Bitmap32 picture = FromImage(Fixture(dark).Picture);
    for (const TSecretLine& line : Fixture(dark).Secrets)
        Redact(picture, ToRect(line.Area), s);
    return picture;
}

// Four times the size, smoothly, then sharpened: what someone trying to read a
// redaction would do first.
QImage UpscaledAndSharpened(const QImage& image) {
    Bitmap32 big =
        FromImage(image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Convolve3x3({0, -1, 0, -1, 5, -1, 0, -1, 0}, 1, big);
    return big.ToQImage();
}

// Keeps the pictures for a person to look at when KAPTO_SHOTS_DIR names a folder.
void Keep(const QImage& image, const QString& name) {
    const char* dir = std::getenv("KAPTO_SHOTS_DIR");
    if (dir && *dir) image.save(QDir(dir).filePath("redaction-" + name + ".png"));
}

QString Squeezed(const QString& s) {
    QString out;
    for (QChar c : s)
        if (!c.isSpace()) out += c.toLower();
    return out;
}

std::vector<QString> SecretValues() {
    std::vector<QString> values;
    for (const TSecretLine& line : Fixture(false).Secrets)
        if (std::find(values.begin(), values.end(), line.Value) == values.end())
            values.push_back(line.Value);
    return values;
}

// The secrets of which text holds a piece of five characters or more.
QStringList SecretsIn(const QString& text) {
    const QString squeezed = Squeezed(text);
    QStringList found;
    for (const QString& value : SecretValues()) {
        const QString v = Squeezed(value);
        for (int i = 0; i + 5 <= v.size(); ++i)
            if (squeezed.contains(v.mid(i, 5))) {
                found << value + " (" + v.mid(i, 5) + ")";
                break;
            }
    }
    return found;
}

std::uint64_t Distance(const Bitmap32& a, const Bitmap32& b) {
    std::uint64_t sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const TColor32* p = a.ScanLine(y);
        const TColor32* q = b.ScanLine(y);
        for (int x = 0; x < a.Width(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = int((p[x] >> shift) & 0xFF) - int((q[x] >> shift) & 0xFF);
                sum += std::uint64_t(d * d);
            }
    }
    return sum;
}

constexpr int kMaxSweptPasses = 24;

// How close value, rendered as line is and blurred or pixelated at the strength that
// suits best, comes to what the output shows at the line's area.
std::uint64_t BestMatch(const TSecretLine& line, const QString& value, const Bitmap32& seen) {
    const Bitmap32 guess = FromImage(RenderSecretArea(line, value));
    std::uint64_t best = Distance(guess, seen);
    Bitmap32 work = guess;
    for (int pass = 1; pass <= kMaxSweptPasses && best > 0; ++pass) {
        Convolve3x3(BlurKernel(), kBlurDivisor, work);
        Bitmap32 sealed = work;
        SealFilteredFrame(sealed);
        best = std::min(best, Distance(sealed, seen));
    }
    for (int block = kMinPixelBlock; block <= kMaxPixelBlock && best > 0; ++block) {
        work = guess;
        PixelateRect(work, work.BoundsRect(), block);
        best = std::min(best, Distance(work, seen));
    }
    return best;
}

// Whether the true value of the line matches the output better than every one of its
// one-digit variants.
bool Confirmable(const TSecretLine& line, const Bitmap32& output) {
    const TRect area = ToRect(line.Area);
    Bitmap32 seen(area.Width(), area.Height());
    output.DrawTo(seen, 0, 0, area);
    const std::uint64_t truth = BestMatch(line, line.Value, seen);
    for (const QString& variant : OneDigitVariants(line.Value))
        if (BestMatch(line, variant, seen) <= truth) return false;
    return true;
}

// The lines whose secret the output lets a guess confirm, as "font size: value".
QStringList ConfirmableLines(bool dark, const Bitmap32& output) {
    QStringList lines;
    for (const TSecretLine& line : Fixture(dark).Secrets)
        if (Confirmable(line, output))
            lines << QString("%1 %2px: %3")
                         .arg(line.Font.family())
                         .arg(line.Font.pixelSize())
                         .arg(line.Value);
    return lines;
}

class RedactionMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        for (const QString& family : RedactionFixtureFamilies())
            ASSERT_TRUE(QFontInfo(QFont(family)).family().startsWith(family))
                << family.toStdString() << " is not installed (fonts-dejavu, fonts-urw-base35)";
    }
    static QString Ocr(const QImage& image) {
        QString error;
        const QString text = ReadText(image, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return text;
    }
};

TEST_F(RedactionMeasure, OcrReadsEverySecretOfTheUntouchedFixture) {
    if (!OcrAvailable()) GTEST_SKIP() << "the tesseract command is missing (tesseract-ocr)";
    for (bool dark : {false, true}) {
        const QImage& picture = Fixture(dark).Picture;
        Keep(picture, dark ? "dark-original" : "light-original");
        const QString text = Squeezed(Ocr(picture));
        for (const QString& value : SecretValues())
            EXPECT_TRUE(text.contains(Squeezed(value)))
                << value.toStdString() << (dark ? " dark" : " light") << " in "
                << text.toStdString();
    }
}

TEST_F(RedactionMeasure, OcrReadsNoSecretUnderAnyStyleAtItsDefault) {
    if (!OcrAvailable()) GTEST_SKIP() << "the tesseract command is missing (tesseract-ocr)";
    std::vector<QImage> pictures;
    QStringList names;
    for (bool dark : {false, true})
        for (TStrength s : Defaults()) {
            const QString name = QString(dark ? "dark-" : "light-") + StyleName(s.Style);
            pictures.push_back(Redacted(dark, s).ToQImage());
            pictures.push_back(UpscaledAndSharpened(pictures.back()));
            names << name << name + "-4x";
        }
    QString error;
    const std::vector<QString> texts = ReadTexts(pictures, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Keep(pictures[i], names[qsizetype(i)]);
        EXPECT_EQ(SecretsIn(texts[i]), QStringList()) << names[qsizetype(i)].toStdString();
    }
}

TEST_F(RedactionMeasure, PixelateAndSolidAtTheirDefaultsConfirmNoGuess) {
    for (bool dark : {false, true})
        for (TStrength s : Defaults()) {
            if (s.Style == TRedactStyle::rsBlur) continue;
            EXPECT_EQ(ConfirmableLines(dark, Redacted(dark, s)), QStringList())
                << StyleName(s.Style) << (dark ? " dark" : " light");
        }
}

// The blur keeps too much: the true text blurred the same way matches the output
// exactly, its variants do not. Hence fresh settings pixelate.
TEST_F(RedactionMeasure, BlurAt15LetsEveryGuessBeConfirmed) {
    for (bool dark : {false, true})
        EXPECT_EQ(ConfirmableLines(dark, Redacted(dark, {TRedactStyle::rsBlur, 15})).size(),
                  qsizetype(Fixture(dark).Secrets.size()))
            << (dark ? "dark" : "light");
}

// Not run by default: the strengths at which each style passes both measures.
TEST_F(RedactionMeasure, DISABLED_SweepStrengths) {
    for (TStrength s :
         {TStrength{TRedactStyle::rsBlur, 5}, TStrength{TRedactStyle::rsBlur, 15},
          TStrength{TRedactStyle::rsPixelate, 4}, TStrength{TRedactStyle::rsPixelate, 6},
          TStrength{TRedactStyle::rsPixelate, 8}, TStrength{TRedactStyle::rsPixelate, 10},
          TStrength{TRedactStyle::rsPixelate, 12}, TStrength{TRedactStyle::rsPixelate, 16},
          TStrength{TRedactStyle::rsPixelate, 20}}) {
        for (bool dark : {false, true}) {
            const Bitmap32 output = Redacted(dark, s);
            const QStringList read = SecretsIn(Ocr(UpscaledAndSharpened(output.ToQImage()))) +
                                     SecretsIn(Ocr(output.ToQImage()));
            const QStringList confirmed = ConfirmableLines(dark, output);
            std::printf("%s %d %s: OCR reads %d (%s), %d of %d lines confirmable\n",
                        StyleName(s.Style), s.Value, dark ? "dark" : "light", int(read.size()),
                        qPrintable(read.join(", ")), int(confirmed.size()),
                        int(Fixture(dark).Secrets.size()));
        }
    }
}

} // namespace
