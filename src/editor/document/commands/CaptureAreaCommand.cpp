/*
 * Switches the capture rectangle between its two values, passing the shot source and the shift of
 * the rectangle's top-left corner to SetCaptureArea.
 */
#include "editor/document/commands/CaptureAreaCommand.h"

#include "editor/document/ShotDocument.h"

TCaptureAreaCommand::TCaptureAreaCommand(TShotDocument& document, const TShotSource& source,
                                         const TRect& before, const TRect& after)
    : TEditorCommand(document, QStringLiteral("Capture Area")), FSource(source), FBefore(before),
      FAfter(after) {}

void TCaptureAreaCommand::Apply() {
    // The shift is new minus old: going from left 100 to left 80 passes -20, and Revert passes
    // +20.
    FDocument.SetCaptureArea(FSource, FAfter, FAfter.Left - FBefore.Left, FAfter.Top - FBefore.Top);
}

void TCaptureAreaCommand::Revert() {
    FDocument.SetCaptureArea(FSource, FBefore, FBefore.Left - FAfter.Left,
                             FBefore.Top - FAfter.Top);
}
