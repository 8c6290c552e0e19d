#pragma once

#include "editor/document/commands/EditorCommand.h"
#include "gfx/FloatRect.h"

#include <vector>

class TToolBase;

// The shape of an object: its location and, for objects drawn from points, the points.
struct TObjectGeometry {
    TFloatRect Location;
    std::vector<TFloatPoint> Points;
};

// A move, resize, point move or keyboard nudge of one object.
class TGeometryCommand : public TEditorCommand {
public:
    TGeometryCommand(TShotDocument& document, TToolBase* object, TObjectGeometry before,
                     TObjectGeometry after);

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    TObjectGeometry FBefore, FAfter;
};
