#pragma once
// The kapto.conf keys of reading text in shots, read at the edge and passed on.

#include "core/KeyedSettings.h"

#include <QStringList>

inline const QString kTextLanguagesKey = QStringLiteral("Text/Languages");
inline const QString kRedactEveryShotKey = QStringLiteral("Text/RedactEveryShot");

struct TTextSettings {
    QStringList FLanguages{QStringLiteral("eng")};
    bool FRedactEveryShot = false;
};

TTextSettings ReadTextSettings(const TKeyedSettings& keyed);
void WriteTextSettings(const TTextSettings& text, TKeyedSettings& keyed);
