#pragma once
// The X11 capture platform. This header is free of Xlib so that tests can open a
// platform on a display of their own.

#include "platform/CapturePlatform.h"

#include <memory>

// A platform on the named display (nullptr: $DISPLAY). useShm false forces the
// XGetImage path. A platform whose display cannot be opened answers every query
// with an empty result.
std::unique_ptr<TCapturePlatform> CreateX11Platform(const char* displayName = nullptr,
                                                    bool useShm = true);
