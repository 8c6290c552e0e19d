#pragma once
// Redact Sensitive without the editor: the shot is read and what must not be shared
// in it is covered for good, in the default redaction, before it goes anywhere.

#include "core/RedactionDefaults.h"
#include "enhance/RedactedArea.h"
#include "gfx/Bitmap32.h"
#include "ocr/OcrEngine.h"

#include <QStringList>

// The redaction new areas get: the defaults' style, block size and colour, and the
// blur's passes (the record's BlurToolRadius).
TRedaction RedactionOf(const TRedactionDefaults& defaults, int passes);

// Reads shot in languages with engine and covers every sensitive finding's rectangles
// with redaction. Returns the findings covered; error says why nothing could be read.
int RedactSensitiveText(Bitmap32& shot, TOcrEngine& engine, const QStringList& languages,
                        const TRedaction& redaction, QString& error);
