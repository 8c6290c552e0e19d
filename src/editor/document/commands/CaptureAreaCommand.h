#pragma once

#include "editor/document/ShotSource.h"
#include "editor/document/commands/EditorCommand.h"

// The capture-area steps of one press-and-hold (button or key).
class TCaptureAreaCommand : public TEditorCommand {
public:
    TCaptureAreaCommand(TShotDocument& document, const TShotSource& source, const TRect& before,
                        const TRect& after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TShotSource FSource;
    TRect FBefore, FAfter;
};
