#pragma once

#include "editor/document/commands/EditorCommand.h"

#include <QString>

class TToolBase;
class TToolText;

// One opening of the text editor that changed a text box's words.
class TTextCommand : public TEditorCommand {
public:
    TTextCommand(TShotDocument& document, TToolText* text, const QString& before);
    int id() const override { return ciAddOrText; }
    TToolBase* Object() const;

protected:
    void Apply() override;
    void Revert() override;

private:
    TToolText* FText;
    QString FBefore, FAfter;
};
