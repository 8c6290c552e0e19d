#pragma once
// The edge effect of a shot: a margin around the picture, torn edges on chosen
// sides, a border, and a soft dark halo. Also the margins that the caption,
// watermark and editor keep clear of.

#include "core/UConfiguration.h"
#include "enhance/RandomGenerator.h"
#include "gfx/Bitmap32.h"

// All four receive the same value: 0 without ehEdgeEffect, otherwise 5 for the
// halo plus the room of the border (1 for the outline of torn edges, else its width,
// counted as at most 100).
void GetEdgeMargins(const TConfiguration& config, int& left, int& right, int& top, int& bottom);
void GetEdgeMargins(int& left, int& right, int& top, int& bottom); // from Config

// Tear depth in pixels: tornPercent of the width, rounded half to even, at most
// half the width and half the height.
int TornEdgeDepth(int tornPercent, int width, int height);

// Applies the effect in place and leaves the picture in blended draw mode. Only the
// margins depend on ehEdgeEffect; torn edges, border and halo follow their own
// fields. The torn-edge walks reseed `random` and draw from it. An empty picture
// stays empty.
void ApplyEdgeEffect(Bitmap32& bitmap, const TConfiguration& config, TRandomGenerator& random);
void ApplyEdgeEffect(Bitmap32& bitmap, const TConfiguration& config); // process generator
void ApplyEdgeEffect(Bitmap32& bitmap);                               // Config
