#pragma once

#include "editor/document/commands/EditorCommand.h"

#include <QString>

class TToolBase;

// One opening of an object's content editing (a text box's words) that changed it.
class TTextCommand : public TEditorCommand {
public:
    TTextCommand(TShotDocument& document, TToolBase* object, const QString& before);
    int id() const override { return ciAddOrText; }
    TToolBase* Object() const;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolBase* FObject;
    QString FBefore, FAfter;
};
