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
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    return int(std::max_element(std::begin(histogram), std::end(histogram)) -
               std::begin(histogram));
}

bool IsDarkBand(const QImage& grey, const TOcrBand& band) {
    return BandBackground(grey, band) < 128;
}

QImage PrepareBand(const QImage& grey, const TOcrBand& band, const TOcrPrepareOptions& options) {
    const int w = grey.width(), m = options.FMargin;
    const int background = BandBackground(grey, band);
    const bool invert = options.FInvertDark && background < 128;
    QImage piece(w + 2 * m, band.Height() + 2 * m, QImage::Format_Grayscale8);
    piece.fill(background); // a border of another tone would read as a frame
    // Columns that hold one tone through the whole band are lines, frame edges or
    // neighbouring panels, never text (a band has space above and below its text):
    // they become background, so they are not read as "l", "|" or "[".
    std::vector<char> solid(std::size_t(w), 1);
    const uchar* first = grey.constScanLine(band.FTop);
    for (int y = band.FTop + 1; y < band.FBottom; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (row[x] != first[x]) solid[std::size_t(x)] = 0;
    }
    for (int y = 0; y < band.Height(); ++y) {
        uchar* out = piece.scanLine(y + m) + m;
        std::memcpy(out, grey.constScanLine(band.FTop + y), std::size_t(w));
        for (int x = 0; x < w; ++x)
            if (solid[std::size_t(x)]) out[x] = uchar(background);
    }
    if (invert) piece.invertPixels();
    if (options.FScale <= 1) return piece;
    return piece.scaled(piece.width() * options.FScale, piece.height() * options.FScale,
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
