#pragma once
// Accessibility of the custom-painted controls: the tool button and the colour button
// are buttons named by their hint (or caption), with a press action; the colour
// palette has one child per cell that announces its colour and chooses it when pressed.

#include <QString>

#include "gfx/Color32.h"

// Installs the interface factory once; the controls call it when they are made.
void InstallControlsAccessibility();

// How a colour is announced: "#RRGGBB", or "Transparent" for clNone.
QString ColorAccessibleText(TColor color);
