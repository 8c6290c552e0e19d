#pragma once
// Writing a Bitmap32 to an image file. Every writer replaces the target only once the
// whole file is written (see AtomicFile.h): on failure the result is false, no partial
// file is left under the name and an existing file there keeps its contents. Empty
// pictures and pictures larger than the format allows are failures too. What may
// already stand under the name is chosen by replace: by default only a regular file,
// never a link or anything else.

#include "core/AtomicFile.h"

class Bitmap32;
class QIODevice;
class QString;

// The format follows the file name's extension alone, compared lower-cased: ".bmp",
// ".jpg" (quality 98), ".gif" and ".png". Any other extension (".jpeg" included)
// writes nothing and gives false.
bool SaveImageFile(const Bitmap32& bitmap, const QString& fileName,
                   TReplace replace = TReplace::RegularFile);

// Uncompressed, 32 bits per pixel, bottom-up rows; the fourth byte of each pixel holds
// the alpha (declared through a version 5 header with an alpha mask).
bool SaveAsBMP(const Bitmap32& bitmap, const QString& fileName,
               TReplace replace = TReplace::RegularFile);
// Baseline colour JPEG without chroma subsampling; quality 1..100 (clamped). Alpha is dropped.
bool SaveAsJPEG(const Bitmap32& bitmap, const QString& fileName, int quality,
                TReplace replace = TReplace::RegularFile);
// At most 256 colours: exact when the picture has no more, otherwise quantised to an
// optimised palette without dithering. Alpha is dropped.
bool SaveAsGIF(const Bitmap32& bitmap, const QString& fileName,
               TReplace replace = TReplace::RegularFile);
// Truecolour RGB, 8 bits per channel, not interlaced. Alpha is dropped; transparent
// pixels keep their stored colour.
bool SaveAsPNG(const Bitmap32& bitmap, const QString& fileName,
               TReplace replace = TReplace::RegularFile);
// The same PNG written to an open device (a pipe, standard output); false when the
// picture is empty or too large, or the device refused a write.
bool WritePNG(const Bitmap32& bitmap, QIODevice& device);
