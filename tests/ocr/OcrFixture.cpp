#include "ocr/OcrFixture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

using K = TSensitiveKind;

// One piece of a row: text drawn at column x (or right after the previous piece),
// a secret of a kind, a look-alike, or plain text.
struct TPiece {
    const char* FText;
    int FColumn = -1; // x of the piece; -1 continues after the previous one
    std::optional<K> FKind = std::nullopt;
    bool FLookAlike = false;
};
using TRow = std::vector<TPiece>;

TPiece Secret(const char* text, K kind, int column = -1) {
    return {text, column, kind, false};
}
TPiece LookAlike(const char* text, int column = -1) {
    return {text, column, std::nullopt, true};
}

struct TScene {
    const char* FName;
    bool FMono;
    bool FGrid;
    std::vector<TRow> FRows;
};

const std::vector<TScene>& Scenes() {
    static const std::vector<TScene> scenes = {
        {"dialog",
         false,
         false,
         {{{"Account settings", 10}},
          {{"Name:", 10}, {"Jane Doe", 150}},
          {{"E-mail:", 10}, Secret("jane.doe@example.com", K::Email, 150)},
          {{"Phone:", 10}, Secret("+49 30 12345678", K::Phone, 150)},
          {{"Password:", 10}, Secret("hunter2!", K::LabelledValue, 150)},
          {{"Version", 10}, LookAlike("2.14.3"), {"built"}, LookAlike("2024-03-15")},
          {{"Key features: fast and simple", 10}},
          {{"OK", 300}, {"Cancel", 400}}}},
        {"terminal",
         true,
         false,
         {{{"$ ip addr show eth0", 10}},
          {{"inet", 10},
           Secret("192.168.1.24", K::IPv4),
           {"brd"},
           Secret("192.168.1.255", K::IPv4)},
          {{"inet6", 10}, Secret("fe80::1c2b:3aff:fe4d:5e6f", K::IPv6), {"scope link"}},
          {{"$ export GH_TOKEN_FILE=~/.gh", 10}},
          {{"$ cat ~/.gh", 10}},
          {Secret("ghp_R2dXk9LmQ7vTz4WbN8pYc3HsJ6aF1eKu", K::KeyToken, 10)},
          {{"Python", 10}, LookAlike("3.12.1"), {"uptime"}, LookAlike("12:30:45")},
          {{"$ curl", 10}, Secret("https://deploy:Xk92pLq@ci.example.org/run", K::CredentialUrl)}}},
        {"sheet",
         false,
         true,
         {{{"Name", 10}, {"IBAN", 150}, {"Card", 500}, {"Date", 760}},
          {{"Miller", 10},
           Secret("DE89 3704 0044 0532 0130 00", K::Iban, 150),
           Secret("4111 1111 1111 1111", K::CardNumber, 500),
           LookAlike("15.03.2024", 760)},
          {{"Okafor", 10},
           Secret("GB82 WEST 1234 5698 7654 32", K::Iban, 150),
           Secret("5555 5555 5555 4444", K::CardNumber, 500),
           LookAlike("2023-11-02", 760)},
          {{"Order", 10},
           LookAlike("DE89 3704 0044 0532 0130 01", 150),
           LookAlike("4111 1111 1111 1112", 500),
           {"1,234.50", 760}},
          {{"Total", 10}, {"3 accounts", 150}, LookAlike("v2.0.1", 500), {"12", 760}}}},
        {"form",
         false,
         false,
         {{{"Sign in to Example", 10}},
          {{"Username:", 10}, {"jdoe", 170}},
          {{"Passwort:", 10}, Secret("Sommer2024", K::LabelledValue, 170)},
          {{"PIN:", 10}, Secret("4921", K::LabelledValue, 170)},
          {{"Callback:", 10},
           Secret("https://api.example.com/cb?access_token=abc123XYZ789", K::CredentialUrl, 170)},
          {{"Docs:", 10}, LookAlike("https://example.com/docs/v2", 170)},
          {{"Support:", 10}, Secret("(555) 123-4567", K::Phone, 170)},
          {{"Server:", 10}, Secret("2001:db8:85a3::8a2e:370:7334", K::IPv6, 170)},
          {{"Access key:", 10}, Secret("AKIAIOSFODNN7EXAMPLE", K::LabelledValue, 170)},
          {{"The key point: forms are read row by row", 10}}}},
    };
    return scenes;
}

struct TFontSet {
    const char* FName;
    const char* FFamily;
    const char* FMono;
};
const TFontSet kFonts[] = {
    {"dejavu-sans", "DejaVu Sans", "DejaVu Sans Mono"},
    {"nimbus-sans", "Nimbus Sans", "Nimbus Mono PS"},
    {"dejavu-serif", "DejaVu Serif", "DejaVu Sans Mono"},
};
const int kSizes[] = {11, 13, 15, 17, 20};

TFixtureShot Render(const TScene& scene, const TFontSet& fonts, bool dark) {
    const QColor background = dark ? QColor(30, 30, 30) : QColor(250, 250, 250);
    const QColor ink = dark ? QColor(212, 212, 212) : QColor(32, 32, 32);
    const QColor grid = dark ? QColor(70, 70, 70) : QColor(200, 200, 200);
    // Row heights first, to size the picture.
    std::vector<int> sizes, tops;
    int y = 16;
    for (std::size_t r = 0; r < scene.FRows.size(); ++r) {
        sizes.push_back(kSizes[r % std::size(kSizes)]);
        tops.push_back(y);
        y += sizes.back() * 2 + 4;
    }
    TFixtureShot shot;
    shot.FName = QStringLiteral("%1-%2-%3")
                     .arg(QLatin1String(scene.FName), QLatin1String(fonts.FName),
                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
    shot.FPicture = QImage(1000, y + 12, QImage::Format_ARGB32);
    shot.FPicture.fill(background);
    QPainter painter(&shot.FPicture);
    QStringList lines;
    for (std::size_t r = 0; r < scene.FRows.size(); ++r) {
        QFont font(QLatin1String(scene.FMono ? fonts.FMono : fonts.FFamily));
        font.setPixelSize(sizes[r]);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int baseline = tops[r] + sizes[r] + 2;
        if (scene.FGrid) {
            painter.setPen(grid);
            painter.drawLine(0, tops[r] - 3, shot.FPicture.width(), tops[r] - 3);
        }
        painter.setPen(ink);
        QStringList words;
        int x = 10;
        for (const TPiece& piece : scene.FRows[r]) {
            const QString text = QString::fromUtf8(piece.FText);
            if (piece.FColumn >= 0) x = piece.FColumn;
            painter.drawText(x, baseline, text);
            const QRect box(x, baseline - metrics.ascent(), metrics.horizontalAdvance(text),
                            metrics.height());
            if (piece.FKind || piece.FLookAlike) shot.FPlanted.push_back({text, piece.FKind, box});
            x += metrics.horizontalAdvance(text + QLatin1Char(' '));
            words << text;
        }
        lines << words.join(QLatin1Char(' '));
    }
    if (scene.FGrid) {
        painter.setPen(grid);
        for (int column : {140, 490, 750})
            painter.drawLine(column, 0, column, shot.FPicture.height());
    }
    shot.FTruth = lines.join(QLatin1Char('\n'));
    return shot;
}

} // namespace

std::vector<TFixtureShot> RenderFixture() {
    std::vector<TFixtureShot> shots;
    for (const TScene& scene : Scenes())
        for (const TFontSet& fonts : kFonts)
            for (bool dark : {false, true})
                shots.push_back(Render(scene, fonts, dark));
    return shots;
}

QString NormaliseSpaces(const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString clean = QString(line).replace(spaces, QStringLiteral(" ")).trimmed();
        if (!clean.isEmpty()) lines << clean;
    }
    return lines.join(QLatin1Char('\n'));
}

int TextDistance(const QString& a0, const QString& b0) {
    const QString a = NormaliseSpaces(a0), b = NormaliseSpaces(b0);
    std::vector<int> previous(std::size_t(b.size()) + 1), current(previous.size());
    for (std::size_t j = 0; j < previous.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j)
            current[std::size_t(j)] =
                std::min({previous[std::size_t(j)] + 1, current[std::size_t(j - 1)] + 1,
                          previous[std::size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return previous.back();
}

void ScoreFindings(const TFixtureShot& shot, const std::vector<TSensitiveFinding>& findings,
                   std::map<TSensitiveKind, TKindScore>& scores) {
    auto covers = [](const TSensitiveFinding& f, const TPlanted& p) {
        return f.FKind == p.FKind &&
               std::any_of(f.FRects.begin(), f.FRects.end(),
                           [&](const QRect& r) { return r.intersects(p.FBox); });
    };
    for (const TPlanted& p : shot.FPlanted) {
        if (!p.FKind) continue;
        TKindScore& score = scores[*p.FKind];
        ++score.FPlanted;
        if (std::any_of(findings.begin(), findings.end(),
                        [&](const TSensitiveFinding& f) { return covers(f, p); }))
            ++score.FFound;
    }
    for (const TSensitiveFinding& f : findings) {
        TKindScore& score = scores[f.FKind];
        ++score.FFindings;
        if (std::any_of(shot.FPlanted.begin(), shot.FPlanted.end(),
                        [&](const TPlanted& p) { return covers(f, p); }))
            ++score.FCorrect;
    }
}
