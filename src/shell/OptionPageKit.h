#pragma once
// Building blocks of the option pages: labels bound to their fields, check boxes,
// track bars with a value label, tool buttons, the corner group and the word-wrapped
// pages of text. Every control that a user operates gets its caption or hint as
// accessible name.

#include "gfx/Color32.h"

#include <array>
#include <functional>
#include <initializer_list>

#include <QRect>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QWidget;
class TColorBtn;
class TToolBtn;

namespace optionpage {

constexpr int kLeft = 16;
constexpr int kRowHeight = 22;
constexpr int kPageWidth = 428; // the page control's width

// A plain label; bold for the headings of a page.
QLabel* AddLabel(QWidget* AParent, int AX, int AY, const QString& AText, bool ABold = false);
// Names a field for assistive technology, and the line edit inside it (of an
// editable drop-down or a hot-key field), which is announced on its own.
void NameField(QWidget* AField, const QString& AName);
// A label bound to its field as buddy; the field takes the caption as its name.
QLabel* AddCaption(QWidget* AParent, int AX, int AY, const QString& AText, QWidget* ABuddy);
QCheckBox* AddCheck(QWidget* AParent, int AX, int AY, const QString& AText);
QRadioButton* AddRadio(QWidget* AParent, int AX, int AY, const QString& AText);
QLineEdit* AddEdit(QWidget* AParent, int AX, int AY, int AWidth);
// A horizontal track bar from 0 to AMax; its hint is its accessible name.
QSlider* AddTrackBar(QWidget* AParent, int AX, int AY, int AWidth, int AMax, const QString& AHint);
// A tool button with a glyph of the control set. AGroup -1 is a push button.
TToolBtn* AddToolBtn(QWidget* AParent, int AX, int AY, const QString& AGlyph, const QString& AHint,
                     int AGroup = -1, bool AAllowAllUp = true);
// A colour button of the given face style (0 fill, 1 pen, 2 text) named by its hint;
// AOnColor gets the chosen colour whenever its drop-down closes.
TColorBtn* AddColorBtn(QWidget* AParent, int AX, int AY, int AStyle, const QString& AHint,
                       const std::function<void(TColor)>& AOnColor);
// A sunken 3-pixel line across the page.
QFrame* AddSeparator(QWidget* AParent, int AY, int AWidth);
// A group box with the framed caption of the pages ("  Corner  ").
QGroupBox* AddGroup(QWidget* AParent, const QRect& AGeometry, const QString& ACaption);

// The four corner buttons of a group, in corner order (left top, right top, right
// bottom, left bottom): one radio group, so exactly one is down. AOnCorner gets the
// corner's ordinal when a button is pressed.
std::array<TToolBtn*, 4> AddCornerButtons(QGroupBox* AGroup,
                                          const std::function<void(int)>& AOnCorner);
// Puts down the button of the corner, the others up.
void SetCorner(const std::array<TToolBtn*, 4>& AButtons, int ACorner);

// A page that only shows a word-wrapped text.
QWidget* MakeTextPage(const QString& AText);

// A check box writes its state into the field at once, then runs AAfter.
void BindCheck(QCheckBox* ACheck, bool& AField, const std::function<void()>& AAfter = {});
// Radio buttons of one choice: checking the n-th calls ASet(n).
void BindRadios(std::initializer_list<QRadioButton*> ARadios, const std::function<void(int)>& ASet);
// Checks the n-th radio button of a choice.
void CheckRadio(std::initializer_list<QRadioButton*> ARadios, int AIndex);

// Shows "value" followed by the unit in the label.
void ShowValue(QLabel* ALabel, int AValue, const QString& AUnit);

} // namespace optionpage
