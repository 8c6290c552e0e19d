#pragma once
// The font of a numbered marker or a text box (face, point size, style) and the font
// dialog that edits it. The face name is kept as the user's text, any script.

#include "core/UConfiguration.h"

#include <QFont>
#include <QString>

class QWidget;

struct TToolFont {
    QString Name;
    TFontStyles Style;
    int Size = 0; // points
    friend bool operator==(const TToolFont&, const TToolFont&) = default;
};

// Writes font into the three fields an object or the configuration keeps it in.
void StoreFont(const TToolFont& font, QString& name, TFontStyles& style, int& size);

// The font objects render with.
QFont MakeToolFont(const TToolFont& font);

// Runs the font dialog preset with font. Only a confirmed dialog writes font and
// returns true; a cancelled one changes nothing.
bool ExecuteFontDialog(QWidget* parent, TToolFont& font);
