#include "ocr/OcrPrepare.h"

#include <algorithm>
#include <cstring>
#include <vector>

QImage ReadingView(const Bitmap32& picture) {
    if (picture.Empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(picture.ScanLine(0)), picture.Width(),
                  picture.Height(), picture.Width() * 4, QImage::Format_ARGB32);
}

void ToGrey(const QImage& picture, QImage& grey) {
    if (picture.format() == QImage::Format_Grayscale8) {
        grey = picture;
        return;
    }
    const QImage source =
        picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32
            ? picture
            : picture.convertToFormat(QImage::Format_ARGB32);
    if (grey.size() != source.size() || grey.format() != QImage::Format_Grayscale8 ||
        !grey.isDetached())
        grey = QImage(source.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const quint32 c = in[x];
            const quint32 r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
            out[x] = uchar((r * 77 + g * 150 + b * 29) >> 8);
        }
    }
}

QImage ToGrey(const QImage& picture) {
    QImage grey;
    ToGrey(picture, grey);
    return grey;
}

std::vector<TOcrBand> SplitIntoBands(const QImage& grey, int minGap, int minBandHeight) {
    const int h = grey.height(), w = grey.width();
    std::vector<TOcrBand> bands;
    if (w <= 0 || h <= 0) return bands;
    // same[y]: row y equals row y - 1 (nothing but vertical structure changes there).
    std::vector<char> same(std::size_t(h), 0);
    for (int y = 1; y < h; ++y)
        same[std::size_t(y)] =
            std::memcmp(grey.constScanLine(y), grey.constScanLine(y - 1), std::size_t(w)) == 0;
    // Raw bands: stretches between runs of at least minGap equal rows.
    int start = 0;
    int y = 1;
    while (y < h) {
        if (!same[std::size_t(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < h && same[std::size_t(end)])
            ++end;
        if (end - y >= minGap) {
            const int cut = (y + end) / 2;
            if (cut > start) bands.push_back({start, cut});
            start = cut;
        }
        y = end;
    }
    if (start < h) bands.push_back({start, h});
    // A band whose rows are all equal holds no text.
    std::erase_if(bands, [&](const TOcrBand& b) {
        for (int r = b.FTop + 1; r < b.FBottom; ++r)
            if (!same[std::size_t(r)]) return false;
        return true;
    });
    // Thin bands are joined with the next one.
    std::vector<TOcrBand> joined;
    for (const TOcrBand& b : bands) {
        if (!joined.empty() && joined.back().Height() < minBandHeight)
            joined.back().FBottom = b.FBottom;
        else
            joined.push_back(b);
    }
    if (joined.size() > 1 && joined.back().Height() < minBandHeight / 2) {
        const int bottom = joined.back().FBottom;
        joined.pop_back();
        joined.back().FBottom = bottom;
    }
    return joined;
}

int BandBackground(const QImage& grey, const TOcrBand& band) {
    // The most common tone of the band.
    std::size_t histogram[256] = {};
    for (int y = band.FTop; y < band.FBottom; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = band.FLeft, right = band.Right(grey.width()); x < right; ++x)
            ++histogram[row[x]];
    }
    return int(std::max_element(std::begin(histogram), std::end(histogram)) -
               std::begin(histogram));
}

bool IsDarkBand(const QImage& grey, const TOcrBand& band) {
    return BandBackground(grey, band) < 128;
}

namespace {
// Per column of the band (indexed from its left column): whether it holds one tone
// through the whole band.
std::vector<char> SolidColumns(const QImage& grey, const TOcrBand& band) {
    const int left = band.FLeft, w = band.Right(grey.width()) - left;
    std::vector<char> solid(std::size_t(w), 1);
    const uchar* first = grey.constScanLine(band.FTop) + left;
    for (int y = band.FTop + 1; y < band.FBottom; ++y) {
        const uchar* row = grey.constScanLine(y) + left;
        for (int x = 0; x < w; ++x)
            if (row[x] != first[x]) solid[std::size_t(x)] = 0;
    }
    return solid;
}

// Per column of the band (indexed from its left column): whether it lies on a dark
// background, and the tone of that background. A band may cross windows of both kinds
// side by side (a light dialog beside a dark terminal), so this is decided for each
// column by the side of middle grey most of its pixels lie on (text covers less than
// half of a band's rows). A column of one tone through the band (a line, a gap) takes
// the background of the nearest column that holds something.
void ColumnBackgrounds(const QImage& grey, const TOcrBand& band, const std::vector<char>& solid,
                       std::vector<char>& dark, std::vector<uchar>& tone) {
    const int left = band.FLeft, w = band.Right(grey.width()) - left, h = band.Height();
    std::vector<int> darkCount(std::size_t(w), 0), darkSum(std::size_t(w), 0),
        lightSum(std::size_t(w), 0);
    for (int y = band.FTop; y < band.FBottom; ++y) {
        const uchar* row = grey.constScanLine(y) + left;
        for (int x = 0; x < w; ++x) {
            if (row[x] < 128) {
                ++darkCount[std::size_t(x)];
                darkSum[std::size_t(x)] += row[x];
            } else {
                lightSum[std::size_t(x)] += row[x];
            }
        }
    }
    // Each column's own vote, then the majority of the votes around: a boundary
    // between grounds stays sharp, and a stroke that fills one column does not flip it.
    std::vector<char> vote(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        vote[std::size_t(x)] = 2 * darkCount[std::size_t(x)] > h;
    constexpr int reach = 2;
    dark.assign(std::size_t(w), 0);
    tone.assign(std::size_t(w), 0);
    for (int x = 0; x < w; ++x) {
        const int l = std::max(0, x - reach), r = std::min(w, x + reach + 1);
        int votes = 0;
        for (int i = l; i < r; ++i)
            votes += vote[std::size_t(i)];
        const bool isDark = 2 * votes > r - l;
        const int n = isDark ? darkCount[std::size_t(x)] : h - darkCount[std::size_t(x)];
        dark[std::size_t(x)] = isDark;
        tone[std::size_t(x)] =
            n > 0 ? uchar((isDark ? darkSum[std::size_t(x)] : lightSum[std::size_t(x)]) / n)
                  : uchar(isDark ? 0 : 255);
    }
    // Solid columns: the ground of the nearest column with something in it, left first.
    int last = -1;
    for (int x = 0; x < w; ++x) {
        if (!solid[std::size_t(x)]) {
            last = x;
        } else if (last >= 0 && dark[std::size_t(last)] == dark[std::size_t(x)]) {
            tone[std::size_t(x)] = tone[std::size_t(last)];
        }
    }
}
} // namespace

std::vector<TOcrBand> SplitByGround(const QImage& grey, const TOcrBand& band, int minWidth) {
    std::vector<char> dark;
    std::vector<uchar> tone;
    ColumnBackgrounds(grey, band, SolidColumns(grey, band), dark, tone);
    const int left = band.FLeft, right = band.Right(grey.width());
    const auto darkAt = [&](int x) { return dark[std::size_t(x - left)]; };
    // Runs of one ground; a run narrower than minWidth (a button, a selection) goes
    // with the run before it.
    std::vector<TOcrBand> parts;
    int start = left;
    for (int x = left + 1; x <= right; ++x) {
        if (x < right && darkAt(x) == darkAt(x - 1)) continue;
        if (parts.empty() || x - start >= minWidth)
            parts.push_back({band.FTop, band.FBottom, start, x});
        else
            parts.back().FRight = x;
        start = x;
    }
    // A narrow first run goes with the next one.
    if (parts.size() > 1 && parts[0].FRight - parts[0].FLeft < minWidth) {
        parts[1].FLeft = parts[0].FLeft;
        parts.erase(parts.begin());
    }
    // Neighbouring runs of the same ground (split by a narrow run between) are one.
    std::vector<TOcrBand> joined;
    for (const TOcrBand& p : parts) {
        if (!joined.empty() && darkAt(joined.back().FLeft) == darkAt(p.FLeft))
            joined.back().FRight = p.FRight;
        else
            joined.push_back(p);
    }
    return joined;
}

QImage PrepareBand(const QImage& grey, const TOcrBand& band, const TOcrPrepareOptions& options) {
    const int left = band.FLeft, w = band.Right(grey.width()) - left, m = options.FMargin;
    const int background = BandBackground(grey, band);
    QImage piece(w + 2 * m, band.Height() + 2 * m, QImage::Format_Grayscale8);
    // A border of another tone than the ground would read as a frame.
    piece.fill(options.FInvertDark && background < 128 ? 255 - background : background);
    // Columns that hold one tone through the whole band are lines, frame edges or
    // neighbouring panels, never text (a band has space above and below its text):
    // they become background, so they are not read as "l", "|" or "[".
    const std::vector<char> solid = SolidColumns(grey, band);
    std::vector<char> dark;
    std::vector<uchar> tone;
    ColumnBackgrounds(grey, band, solid, dark, tone);
    if (!options.FInvertDark) dark.assign(dark.size(), 0);
    // Each column turned dark on light where its ground is dark.
    for (int y = 0; y < band.Height(); ++y) {
        uchar* out = piece.scanLine(y + m) + m;
        const uchar* in = grey.constScanLine(band.FTop + y) + left;
        for (int x = 0; x < w; ++x) {
            const std::size_t c = std::size_t(x);
            const uchar v = solid[c] ? tone[c] : in[x];
            out[x] = dark[c] ? uchar(255 - v) : v;
        }
    }
    if (options.FScale <= 1) return piece;
    return piece.scaled(piece.width() * options.FScale, piece.height() * options.FScale,
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
