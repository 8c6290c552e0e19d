/*
 * Sets one object's location and points to the shape stored before or after through SetGeometry.
 * The command owns both shapes, which are moved in when it is built.
 */
#include "editor/document/commands/GeometryCommand.h"

#include "editor/document/ShotDocument.h"

TGeometryCommand::TGeometryCommand(TShotDocument& document, TToolBase* object,
                                   TObjectGeometry before, TObjectGeometry after)
    : TEditorCommand(document, QStringLiteral("Move")), FObject(object), FBefore(std::move(before)),
      FAfter(std::move(after)) {}

void TGeometryCommand::Apply() {
    FDocument.SetGeometry(FObject, FAfter.Location, FAfter.Points);
}

void TGeometryCommand::Revert() {
    FDocument.SetGeometry(FObject, FBefore.Location, FBefore.Points);
}
