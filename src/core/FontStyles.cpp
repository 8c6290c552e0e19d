/*
 * Converts the four styles between a TFontStyles set and a QFont in both directions, and finds the
 * family that is actually matched for a requested name.
 */
#include "core/FontStyles.h"

#include <QFont>
#include <QFontInfo>

void ApplyFontStyles(QFont& font, TFontStyles styles) {
    font.setBold(styles.Contains(TFontStyle::fsBold));
    font.setItalic(styles.Contains(TFontStyle::fsItalic));
    font.setUnderline(styles.Contains(TFontStyle::fsUnderline));
    font.setStrikeOut(styles.Contains(TFontStyle::fsStrikeOut));
}

TFontStyles FontStylesOf(const QFont& font) {
    TFontStyles styles;
    styles.Set(TFontStyle::fsBold, font.bold());
    styles.Set(TFontStyle::fsItalic, font.italic());
    styles.Set(TFontStyle::fsUnderline, font.underline());
    styles.Set(TFontStyle::fsStrikeOut, font.strikeOut());
    return styles;
}

QString InstalledFontFamily(const QString& family) {
    const QString installed = QFontInfo(QFont(family)).family();
    // An empty matched family falls back to the name that was asked for.
    return installed.isEmpty() ? family : installed;
}
