#pragma once
// The font styles the settings keep (bold, italic, underline, strike-out) on a QFont
// and back.

#include "core/UConfiguration.h"

#include <QString>

class QFont;

// Sets the four styles of font as styles has them.
void ApplyFontStyles(QFont& font, TFontStyles styles);
// The styles font has.
TFontStyles FontStylesOf(const QFont& font);

// The installed family that fontconfig puts in place of `family` (Verdana, Tahoma and
// Arial are seldom installed): the one a font dialog can show with its styles.
QString InstalledFontFamily(const QString& family);
