#pragma once
// The application's cursor table: program cursors registered under numbers (999
// the overlay's cross, and the editor's tool cursors), pictures with a hot spot.
// Negative numbers name standard cursors (-2 arrow, -21 pointing hand).

#include <QCursor>
#include <QImage>
#include <QString>

constexpr int crArrow = -2;
constexpr int crHandPoint = -21;

// Registers the picture at resourcePath (":/...") as cursor number; a picture that
// cannot be read leaves the number unregistered.
void RegisterCursor(int number, const QString& resourcePath, int hotX, int hotY);
// The cursor for number: the registered picture, a standard Qt cursor for the
// negative numbers, the arrow otherwise.
QCursor ScreenCursor(int number);
// The registered picture of number; false when none is registered.
bool RegisteredCursorPicture(int number, QImage& picture, int& hotX, int& hotY);
