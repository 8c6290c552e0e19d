/*
 * Finds spans of one recognised line that look like personal or secret data, and maps them to word
 * boxes. FindSensitiveSpans runs a fixed series of scans, and Add drops any span overlapping one
 * already found, so earlier scans win. Checks such as Luhn, mod-97, IPv6 group counts and phone
 * plausibility narrow loose pattern matches. FindSensitive joins each line's words with single
 * spaces and unites the boxes of the words a span touches.
 */
#include "ocr/SensitiveFinder.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using RE = QRegularExpression;

QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit()) digits += c;
    return digits;
}

// Ranges are half-open, so [0,5) and [5,9) only touch and do not overlap.
bool Overlaps(const std::vector<TSensitiveSpan>& spans, int start, int end) {
    return std::any_of(spans.begin(), spans.end(),
                       [&](const TSensitiveSpan& s) { return start < s.FEnd && s.FStart < end; });
}

void Add(std::vector<TSensitiveSpan>& spans, TSensitiveKind kind, int start, int end) {
    if (end > start && !Overlaps(spans, start, end)) spans.push_back({kind, start, end});
}

// Every match of pattern (group `group`) that accept() takes; accept may shorten the
// end of the match (to a checked prefix) by returning its new length, or 0 to refuse.
template <typename Accept>
void Scan(const QString& line, const RE& pattern, int group, TSensitiveKind kind,
          std::vector<TSensitiveSpan>& spans, Accept accept) {
    auto it = pattern.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        // The returned length counts from the group's start, so a shortened span keeps its start.
        const int length = accept(m.captured(group));
        if (length > 0)
            Add(spans, kind, int(m.capturedStart(group)), int(m.capturedStart(group)) + length);
    }
}

bool CredentialUrl(const QString& url) {
    static const RE userInfo(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*://[^/\\s@:]+:[^/\\s@]+@"));
    static const RE token(
        QStringLiteral(
            "[?&#;](?:access_?token|id_?token|refresh_?token|token|api_?key|apikey|key|secret|"
            "client_?secret|password|passwd|pwd|pass|sig|signature|auth|session_?id|sid|code|"
            "x-amz-signature|x-amz-credential)=[^&\\s#]{4,}"),
        RE::CaseInsensitiveOption);
    // Spaces are removed because the URL pattern lets recognised spaces into the query. For
    // example, "?access token=abcd" becomes "?accesstoken=abcd", which access_?token matches.
    const QString joined = QString(url).remove(QLatin1Char(' '));
    return userInfo.match(joined).hasMatch() || token.match(joined).hasMatch();
}

// The longest run of whole groups (separated by single spaces) that passes check.
int LongestPassing(const QString& text, int minChars, int maxChars, bool (*check)(const QString&)) {
    // Each round tries the trimmed prefix, then cuts back to the last space or hyphen. For "A B C"
    // it tries "A B C", then "A B", then "A". Character counts leave out spaces and hyphens.
    int end = int(text.size());
    while (end > 0) {
        const QString piece = text.left(end).trimmed();
        const int chars =
            int(QString(piece).remove(QLatin1Char(' ')).remove(QLatin1Char('-')).size());
        if (chars >= minChars && chars <= maxChars && check(piece)) return int(piece.size());
        const int cut = int(text.lastIndexOf(QRegularExpression(QStringLiteral("[ -]")), end - 1));
        if (cut <= 0) break;
        end = cut;
    }
    return 0;
}

bool LooksLikeDate(const QString& text) {
    static const RE date(QStringLiteral(
        "^(?:\\d{4}[-/.]\\d{1,2}[-/.]\\d{1,2}|\\d{1,2}[-/.]\\d{1,2}[-/.]\\d{2,4})$"));
    return date.match(text).hasMatch();
}

// Returns the whole length or nothing. It needs 7 to 15 digits, no date shape, and a leading "+"
// or "(", a separated 0-prefixed number of at least 9 digits, or the nanp form. For example, "0301
// 234567" passes and "1234567" does not.
int PhoneLength(const QString& text) {
    const int digits = int(DigitsOf(text).size());
    if (digits < 7 || digits > 15 || LooksLikeDate(text)) return 0;
    static const RE nanp(QStringLiteral("^(?:\\(\\d{3}\\)\\s?|\\d{3}[ -])\\d{3}[ -]\\d{4}$"));
    const bool separated = text.contains(QRegularExpression(QStringLiteral("[ \\-/]")));
    const bool plausible = text.startsWith(QLatin1Char('+')) ||
                           text.startsWith(QLatin1String("(")) ||
                           (text.startsWith(QLatin1Char('0')) && separated && digits >= 9) ||
                           nanp.match(text).hasMatch();
    return plausible ? int(text.size()) : 0;
}

int KeyTokenLength(const QString& token) {
    QString t = token;
    // Trailing "=" padding is left out of the tests but stays in the returned length.
    while (t.endsWith(QLatin1Char('=')))
        t.chop(1);
    if (t.size() < 20) return 0;
    int digits = 0, upper = 0, lower = 0, hexLetters = 0;
    for (QChar c : t) {
        if (c.isDigit())
            ++digits;
        else if (c.isUpper())
            ++upper;
        else if (c.isLower())
            ++lower;
        if (QStringLiteral("abcdefABCDEF").contains(c)) ++hexLetters;
    }
    if (digits == 0 || (upper == 0 && lower == 0)) return 0;
    // A key has a long piece mixing letters and digits; names_like_this_v2 do not.
    bool mixedPiece = false;
    for (const QString& piece : t.split(QRegularExpression(QStringLiteral("[_\\-/+]")))) {
        bool hasDigit = false, hasLetter = false;
        for (QChar c : piece)
            (c.isDigit() ? hasDigit : hasLetter) |= c.isLetterOrNumber();
        if (piece.size() >= 8 && hasDigit && hasLetter) mixedPiece = true;
    }
    if (!mixedPiece) return 0;
    // Hex means every letter is a-f in a single case. Mixed case needs at least two letters of
    // each case, and upper-case codes need at least four capitals with digits.
    const bool hex = hexLetters == upper + lower && (upper == 0 || lower == 0);
    const bool mixedCase = upper >= 2 && lower >= 2;
    const bool upperCode = lower == 0 && upper >= 4 && digits >= 1;
    return hex || mixedCase || upperCode ? int(token.size()) : 0;
}

// Card numbers: runs of digit groups (single spaces or hyphens between them, as
// recognition may also join or split groups); every start group is tried, with the
// longest stretch of 13 to 19 digits that passes the Luhn check.
void ScanCards(const QString& line, std::vector<TSensitiveSpan>& spans) {
    // The lookarounds keep runs from starting after a word character, "+", "." or ",", or ending
    // before a decimal part, so amounts are not read as digit runs.
    static const RE run(QStringLiteral("(?<![\\w+.,])\\d+(?:[ -]\\d+)*(?![\\d.,]\\d)"));
    static const RE group(QStringLiteral("\\d+"));
    // The digits of an account number that failed its own check are no card.
    static const RE ibanHead(QStringLiteral("[A-Z]{2}\\d{2} $"));
    auto it = run.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        std::vector<std::pair<int, int>> groups; // start, end in line
        auto g = group.globalMatch(line, m.capturedStart());
        while (g.hasNext()) {
            const auto gm = g.next();
            if (gm.capturedStart() >= m.capturedEnd()) break;
            groups.emplace_back(int(gm.capturedStart()), int(gm.capturedEnd()));
        }
        // After a two-letter, two-digit head and a space, the leading groups of four plus one more
        // group are dropped. For example, groups of 4,4,4,4,2,16 digits leave only the 16.
        if (ibanHead.match(line.left(m.capturedStart())).hasMatch()) {
            // The account number's groups of four and its shorter last group.
            std::size_t skip = 0;
            while (skip < groups.size() && groups[skip].second - groups[skip].first == 4)
                ++skip;
            if (skip < groups.size()) ++skip;
            groups.erase(groups.begin(), groups.begin() + std::ptrdiff_t(skip));
        }
        // From each start group, the run grows group by group up to 19 digits. It keeps the last
        // end where 13 or more digits pass Luhn and overlap nothing, then resumes after that
        // group.
        for (std::size_t first = 0; first < groups.size(); ++first) {
            int found = -1;
            int digits = 0;
            for (std::size_t last = first; last < groups.size(); ++last) {
                digits += groups[last].second - groups[last].first;
                if (digits > 19) break;
                const int start = groups[first].first, end = groups[last].second;
                if (digits >= 13 && PassesLuhn(DigitsOf(line.mid(start, end - start))) &&
                    !Overlaps(spans, start, end))
                    found = int(last);
            }
            if (found >= 0) {
                Add(spans, TSensitiveKind::CardNumber, groups[first].first,
                    groups[std::size_t(found)].second);
                first = std::size_t(found);
            }
        }
    }
}

} // namespace

QString SensitiveKindName(TSensitiveKind kind) {
    switch (kind) {
    case TSensitiveKind::Email:
        return QStringLiteral("e-mail address");
    case TSensitiveKind::Phone:
        return QStringLiteral("phone number");
    case TSensitiveKind::IPv4:
        return QStringLiteral("IPv4 address");
    case TSensitiveKind::IPv6:
        return QStringLiteral("IPv6 address");
    case TSensitiveKind::CredentialUrl:
        return QStringLiteral("URL with credentials");
    case TSensitiveKind::CardNumber:
        return QStringLiteral("card number");
    case TSensitiveKind::Iban:
        return QStringLiteral("IBAN");
    case TSensitiveKind::KeyToken:
        return QStringLiteral("key");
    case TSensitiveKind::LabelledValue:
        return QStringLiteral("labelled secret");
    }
    return {};
}

// Doubles every second digit from the right, minus 9 above 9. For example, "18" gives 8 + 2 = 10
// and passes, while "19" gives 11 and fails. Any non-digit fails.
bool PassesLuhn(const QString& digits) {
    if (digits.isEmpty()) return false;
    int sum = 0;
    bool twice = false;
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (!digits[i].isDigit()) return false;
        int d = digits[i].digitValue();
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// Moves the first four characters to the end and reads letters as 10..35. It folds the number mod
// 97 as it goes, shifting by 100 for two-digit values, so the value stays small. Only a remainder
// of 1 passes.
bool PassesIbanCheck(const QString& iban) {
    const QString s = QString(iban).remove(QLatin1Char(' ')).toUpper();
    static const RE shape(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9]{11,30}$"));
    if (!shape.match(s).hasMatch()) return false;
    const QString moved = s.mid(4) + s.left(4);
    int rest = 0;
    for (QChar c : moved) {
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        rest = (v >= 10 ? rest * 100 : rest * 10) + v;
        rest %= 97;
    }
    return rest == 1;
}

// Drops a "%" zone and allows one "::" at most. Groups of 1-4 hex digits must number exactly 8
// without "::" and at most 7 with it. For example, "fe80::1" has 2 groups and passes.
bool IsIPv6(const QString& text) {
    QString s = text.section(QLatin1Char('%'), 0, 0);
    if (s.count(QLatin1Char(':')) < 2) return false;
    const int gap = int(s.indexOf(QLatin1String("::")));
    if (gap >= 0 && s.indexOf(QLatin1String("::"), gap + 1) >= 0) return false;
    static const RE group(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    auto countGroups = [&](const QString& part, int& groups) {
        if (part.isEmpty()) return true;
        for (const QString& g : part.split(QLatin1Char(':'))) {
            if (!group.match(g).hasMatch()) return false;
            ++groups;
        }
        return true;
    };
    int groups = 0;
    if (gap < 0) return countGroups(s, groups) && groups == 8;
    return countGroups(s.left(gap), groups) && countGroups(s.mid(gap + 2), groups) && groups <= 7;
}

std::vector<TSensitiveSpan> FindSensitiveSpans(const QString& line) {
    std::vector<TSensitiveSpan> spans;
    // Recognition may read an underscore in a query as a space: "access token=...".
    static const RE url(QStringLiteral("\\b[a-zA-Z][a-zA-Z0-9+.-]*://\\S+(?: [\\w-]*=\\S*)*"));
    // URLs go first, so their query values are not claimed later as labels or tokens.
    Scan(line, url, 0, TSensitiveKind::CredentialUrl, spans,
         [](const QString& u) { return CredentialUrl(u) ? int(u.size()) : 0; });

    static const RE email(
        QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}"));
    Scan(line, email, 0, TSensitiveKind::Email, spans,
         [](const QString& e) { return int(e.size()); });

    static const RE label(
        QStringLiteral("\\b(?:password|passwort|kennwort|passwd|pwd|passcode|pass|token|secret|"
                       "(?:api|access|secret|private)[ _-]?key|key|pin)\\s*[:=]\\s*(\\S+)"),
        RE::CaseInsensitiveOption);
    // Group 1 marks only the value, so "password: abc" marks just "abc".
    Scan(line, label, 1, TSensitiveKind::LabelledValue, spans,
         [](const QString& v) { return int(v.size()); });

    static const RE iban(
        QStringLiteral("(?<![A-Za-z0-9])[A-Z]{2}\\d{2}(?:[ ]?[A-Z0-9]{1,4}){3,8}"));
    // The loose match may run into following words. LongestPassing trims whole groups until 15 to
    // 34 characters pass.
    Scan(line, iban, 0, TSensitiveKind::Iban, spans,
         [](const QString& c) { return LongestPassing(c, 15, 34, &PassesIbanCheck); });

    ScanCards(line, spans);

    static const RE ipv6(QStringLiteral(
        "(?<![\\w:.])[0-9A-Fa-flIoO|]*(?: ?:[0-9A-Fa-flIoO|]*){2,}(?:%\\w+)?(?![\\w:])"));
    Scan(line, ipv6, 0, TSensitiveKind::IPv6, spans, [](const QString& c) {
        // Recognition reads 1 and 0 as l, I and O at times, and may put a space before
        // a colon.
        QStringList groups = c.split(QLatin1Char(':'));
        for (QString& g : groups) // "1lc2b": a 1 read twice
            if (g.trimmed().size() > 4)
                g.replace(QRegularExpression(QStringLiteral("1[lI]|[lI]1")), QStringLiteral("1"));
        QString s = groups.join(QLatin1Char(':'));
        s.replace(QRegularExpression(QStringLiteral("[lI|]")), QStringLiteral("1"))
            .replace(QRegularExpression(QStringLiteral("[oO]")), QStringLiteral("0"))
            .remove(QLatin1Char(' '));
        return IsIPv6(s) ? int(c.size()) : 0;
    });

    static const RE ipv4(
        QStringLiteral("(?<![\\d.])(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})(?!\\.?\\d)"));
    Scan(line, ipv4, 0, TSensitiveKind::IPv4, spans, [](const QString& c) {
        for (const QString& part : c.split(QLatin1Char('.')))
            if (part.toInt() > 255) return 0;
        return int(c.size());
    });

    static const RE phone(
        QStringLiteral("(?<![\\w+.\\-/])(?:\\+\\d{1,3}[ \\-]?)?(?:\\(\\d{1,5}\\)[ "
                       "\\-]?)?\\d{2,5}(?:[ \\-/]\\d{2,8}){0,4}"
                       "(?![\\w.\\-/])"));
    Scan(line, phone, 0, TSensitiveKind::Phone, spans, &PhoneLength);

    static const RE token(QStringLiteral("(?<![\\w+/.-])[A-Za-z0-9+/_-]{20,}={0,2}(?![\\w+/=.-])"));
    // Tokens come last, so a value already found under a label or in a URL keeps that kind.
    Scan(line, token, 0, TSensitiveKind::KeyToken, spans, &KeyTokenLength);

    // Each scan appends in its own order, so the spans are sorted by start here.
    std::sort(spans.begin(), spans.end(),
              [](const TSensitiveSpan& a, const TSensitiveSpan& b) { return a.FStart < b.FStart; });
    return spans;
}

std::vector<TSensitiveFinding> FindSensitive(const TOcrResult& text) {
    std::vector<TSensitiveFinding> findings;
    for (int l = 0; l < int(text.FLines.size()); ++l) {
        const TOcrLine& line = text.FLines[std::size_t(l)];
        // The line's text with the character range of each word.
        QString joined;
        std::vector<std::pair<int, int>> ranges;
        for (int i = line.FFirstWord; i < line.FFirstWord + line.FWordCount; ++i) {
            if (!joined.isEmpty()) joined += QLatin1Char(' ');
            // Ranges use the same single-space joining that the spans index into.
            const int start = int(joined.size());
            joined += text.FWords[std::size_t(i)].FText;
            ranges.emplace_back(start, int(joined.size()));
        }
        for (const TSensitiveSpan& span : FindSensitiveSpans(joined)) {
            QRect cover;
            for (std::size_t w = 0; w < ranges.size(); ++w)
                if (span.FStart < ranges[w].second && ranges[w].first < span.FEnd)
                    cover |= text.FWords[std::size_t(line.FFirstWord) + w].FBox;
            findings.push_back(
                {span.FKind, joined.mid(span.FStart, span.FEnd - span.FStart), {cover}});
        }
    }
    return findings;
}
