#pragma once
// Finds the texts a window cuts off: every shown label, check box, radio button and
// push button under a widget whose text needs more room than its geometry gives it
// (its size hint, or for a word-wrapped label the height for its width), or whose
// text reaches past the edge of a widget it lies in.

#include <QStringList>

class QWidget;

// One line per clipped text: the class, the text, what it needs and where it is cut.
QStringList ClippedTexts(const QWidget* ARoot);
