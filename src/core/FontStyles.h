#pragma once
// The font styles the settings keep (bold, italic, underline, strike-out) on a QFont
// and back.

#include "core/UConfiguration.h"

class QFont;

// Sets the four styles of font as styles has them.
void ApplyFontStyles(QFont& font, TFontStyles styles);
// The styles font has.
TFontStyles FontStylesOf(const QFont& font);
