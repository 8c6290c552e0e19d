/*
 * Reads and writes the text-reading settings through TKeyedSettings; the struct's defaults stay
 * wherever a stored value is missing or unusable.
 */
#include "ocr/TextSettings.h"

#include <QRegularExpression>

TTextSettings ReadTextSettings(const TKeyedSettings& keyed) {
    TTextSettings text;
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    QStringList languages;
    for (const QString& language : keyed.List(kTextLanguagesKey, text.FLanguages))
        if (plain.match(language.trimmed()).hasMatch()) languages << language.trimmed();
    // The stored list replaces the default only when at least one name is a plain word of 1 to 32
    // characters; a list of only "en-US" keeps "eng".
    if (!languages.isEmpty()) text.FLanguages = languages;
    text.FRedactEveryShot = keyed.Bool(kRedactEveryShotKey, text.FRedactEveryShot);
    return text;
}

void WriteTextSettings(const TTextSettings& text, TKeyedSettings& keyed) {
    keyed.SetList(kTextLanguagesKey, text.FLanguages);
    keyed.SetBool(kRedactEveryShotKey, text.FRedactEveryShot);
}
