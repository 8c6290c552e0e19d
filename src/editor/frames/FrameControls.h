#pragma once
// The pieces every properties frame of the editor is built from: a flat picture
// button, a captioned track bar with its value label, a colour button, and the
// right-hand panel with "Apply To All". Each control gets its caption or hint as its
// accessible name.

#include "controls/ColorBtnFace.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;
class QWidget;
class TColorBtn;
class TToolBtn;

namespace framectl {

constexpr int kButtonSize = 24;

// A flat picture button: a push button with group -1, a toggle with a group of its
// own and allowAllUp, or one of a radio set among its siblings.
TToolBtn* MakeButton(QWidget* parent, const QString& glyph, const QString& hint, int group = -1,
                     bool allowAllUp = true);

// A colour button without the transparent choice.
TColorBtn* MakeColorButton(QWidget* parent, const QString& hint, TColorBtnStyle style);

// Adds a row "caption | track bar min..max | value label" to grid and returns the
// track bar; caption and value receive the two labels. The value label follows the
// track bar, as a number or as format gives it.
QSlider* AddSliderRow(QGridLayout* grid, int row, QLabel*& caption, const QString& text, int min,
                      int max, QLabel*& value, QString (*format)(int) = nullptr);

// A widget of its own for a row of buttons (grouped buttons release their siblings).
QWidget* ButtonRow(QWidget* parent, QHBoxLayout*& row);

// The frame's right-hand panel with the "Apply To All" button; added to frameRow.
TToolBtn* AddApplyToAll(QWidget* frame, QHBoxLayout* frameRow, const QString& hint);

// The frame's main row: controls left to right, the Apply To All panel on the right.
QHBoxLayout* FrameRow(QWidget* frame);

// The border colour button (pen style) above the fill colour button, added to row.
void AddBorderAndFillColors(QWidget* frame, QHBoxLayout* row, TColorBtn*& border, TColorBtn*& fill);
// A grid for the track bar rows, added to row.
QGridLayout* AddSliderGrid(QWidget* frame, QHBoxLayout* row);
// A column of button rows added to row; the rows are added with AddButtonRow.
QVBoxLayout* AddButtonColumn(QHBoxLayout* row);
// A new row of buttons at the end of column.
QHBoxLayout* AddButtonRow(QWidget* frame, QVBoxLayout* column);
// The shadow toggle (group 1, may be up) at the end of buttonRow.
TToolBtn* AddShadowButton(QHBoxLayout* buttonRow);
// The rectangle and ellipse styles (a radio pair tagged with the figure kinds).
void AddFigureStyleButtons(QHBoxLayout* buttonRow, TToolBtn*& rectangle, TToolBtn*& ellipse);
// The font dialog's button and the text colour button.
void AddFontButtons(QHBoxLayout* buttonRow, TToolBtn*& font, TColorBtn*& color);

} // namespace framectl
