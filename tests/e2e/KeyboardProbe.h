#pragma once
// Whether some client holds an active grab of the keyboard (an open menu or the
// capture overlay), found by trying to grab it from a connection of the test's own.

bool KeyboardGrabbed();
