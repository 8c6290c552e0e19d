#pragma once

#include "editor/document/commands/EditorCommand.h"
#include "gfx/TRect.h"

#include <optional>

// A crop: the canvas becomes a fixed rectangle (none: it grows to the objects again).
// The objects are not touched; those outside the rectangle come back with the undo.
class TCropCommand : public TEditorCommand {
public:
    TCropCommand(TShotDocument& document, const std::optional<TRect>& before, const TRect& after);

protected:
    void Apply() override;
    void Revert() override;

private:
    std::optional<TRect> FBefore;
    TRect FAfter;
};
