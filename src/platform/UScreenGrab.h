#pragma once
// The raw material of a shot: the desktop picture, window bounds, the cursor
// picture with its position, and the camera sound. Thin operations over the
// capture platform; none of them shows a message.

#include "gfx/Bitmap32.h"
#include "platform/CapturePlatform.h"
#include "platform/SoundPlayer.h"

// A compositing manager runs (window bounds then leave out client-side shadows).
bool IsCompositionEnabled();
// The window's bounds as the user sees it, in screen coordinates, not clipped.
bool GetWindowBounds(TWindowId window, TRect& rect);
// The active window, or 0.
TWindowId GetForegroundWindow();
// Why windows cannot be picked or found active here, for the user ("" where they can).
QString WindowsUnavailableText();
// target becomes a copy of the whole root window (all monitors), alpha 255; false
// (target emptied) when the screen could not be read. Where the platform can only
// draw the cursor into the picture (TCursorSupport::InDesktop), withCursor asks it to.
bool GrabDesktop(Bitmap32& target, bool withCursor = false);
// Why the last GrabDesktop failed, for the user ("" when there is nothing to say).
QString GrabDesktopError();
// How shots can show the cursor here, and in words why the editor's cursor object
// is not offered ("" with TCursorSupport::Picture).
TCursorSupport GetCursorSupport();
QString CursorUnavailableText();
// The current cursor into target with per-pixel alpha; (x, y) becomes where
// target's top-left pixel belongs on the screen (pointer position less hot spot).
// Without a cursor picture: a transparent 32 x 32 picture at the pointer.
void GrabCursor(Bitmap32& target, int& x, int& y);
// The cursor the cursor table holds under number (crArrow and crHandPoint from the
// cursor theme, program cursors from the resources) with its hot spot.
void GetScreenCursorImage(int number, Bitmap32& target, int& hotX, int& hotY);
// The resource of the shutter sound.
QString CameraSoundResource();
// The shutter sound, asynchronously; silent without an audio output.
TWavePlay PlayCameraSound();
// Readies the first grab and the shutter sound (when it is wanted) ahead of their
// first use: the grab's shared memory, the cursor query and the audio output.
void PrepareScreenGrab(bool cameraSound);
