/*
 * Turns a flat list of recognised words into visual lines and reads text back out of the result.
 * ArrangeWords groups words by vertical overlap, orders lines by box top and words by left edge,
 * and stores each line's words contiguously. Text, TextIn and LineText then walk each line's
 * FFirstWord and FWordCount range through JoinWords.
 */
#include "ocr/OcrResult.h"

#include <QStringList>

#include <algorithm>

namespace {

bool SameLine(const QRect& lineBox, const QRect& word) {
    const int overlap =
        std::min(lineBox.bottom(), word.bottom()) - std::max(lineBox.top(), word.top()) + 1;
    return overlap * 2 >= std::min(lineBox.height(), word.height());
}

QString JoinWords(const TOcrResult& result, int line, const QRect* area) {
    const TOcrLine& l = result.FLines[std::size_t(line)];
    QString text;
    for (int i = l.FFirstWord; i < l.FFirstWord + l.FWordCount; ++i) {
        const TOcrWord& w = result.FWords[std::size_t(i)];
        // Only the box centre decides, so a word half outside the area still comes along.
        if (area && !area->contains(w.FBox.center())) continue;
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += w.FText;
    }
    return text;
}

QString JoinLines(const TOcrResult& result, const QRect* area) {
    QStringList lines;
    for (int i = 0; i < int(result.FLines.size()); ++i) {
        QString line = JoinWords(result, i, area);
        // Lines with no word in the area are dropped, so TextIn has no blank lines.
        if (!line.isEmpty()) lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString TOcrResult::Text() const {
    return JoinLines(*this, nullptr);
}
QString TOcrResult::TextIn(const QRect& area) const {
    return JoinLines(*this, &area);
}
QString TOcrResult::LineText(int line) const {
    return JoinWords(*this, line, nullptr);
}

TOcrResult ArrangeWords(std::vector<TOcrWord> words) {
    // Sorting by centre lets the loop below look back only a few lines.
    std::stable_sort(words.begin(), words.end(), [](const TOcrWord& a, const TOcrWord& b) {
        return a.FBox.center().y() < b.FBox.center().y();
    });
    // Lines as groups of word indices, found top to bottom.
    std::vector<std::vector<TOcrWord>> groups;
    std::vector<QRect> boxes;
    for (TOcrWord& w : words) {
        bool placed = false;
        // Only the last few lines can still overlap a word further down.
        for (int i = int(groups.size()) - 1; i >= 0 && i >= int(groups.size()) - 3; --i) {
            if (SameLine(boxes[std::size_t(i)], w.FBox)) {
                // The line box grows with every word, so later words are compared with the union.
                boxes[std::size_t(i)] |= w.FBox;
                groups[std::size_t(i)].push_back(std::move(w));
                placed = true;
                break;
            }
        }
        if (!placed) {
            boxes.push_back(w.FBox);
            groups.push_back({std::move(w)});
        }
    }
    std::vector<int> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Lines are output by the top of their grown box, which can differ from the order in which
    // they were found.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return boxes[std::size_t(a)].top() < boxes[std::size_t(b)].top();
    });
    TOcrResult result;
    for (int g : order) {
        auto& group = groups[std::size_t(g)];
        std::stable_sort(group.begin(), group.end(), [](const TOcrWord& a, const TOcrWord& b) {
            return a.FBox.left() < b.FBox.left();
        });
        // FFirstWord is the count of words already stored, which keeps each line's words
        // contiguous.
        TOcrLine line{boxes[std::size_t(g)], int(result.FWords.size()), int(group.size())};
        for (TOcrWord& w : group) {
            w.FLine = int(result.FLines.size());
            result.FWords.push_back(std::move(w));
        }
        result.FLines.push_back(line);
    }
    return result;
}
