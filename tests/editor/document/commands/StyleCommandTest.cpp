// The style command: it swaps the style values it holds on undo and redo, refills the
// frame on show, and merges only the changes of one object within one gesture.
#include "editor/tools/ToolFixture.h"

#include "editor/document/commands/StyleCommand.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/shape/UToolShapeFrame.h"

#include <QSlider>
#include <QUndoStack>

namespace {

class StyleCommand : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        ShowWhite(300, 200);
        First = AddTool<TToolShape>(TToolKind::tkShape, {20, 20, 120, 80});
        Second = AddTool<TToolShape>(TToolKind::tkShape, {150, 20, 250, 80});
        Shot->SetSelection(nullptr);
    }
    // Pushes the change of object's border size to size as one command of gesture.
    void Push(TToolShape* object, int size, TGesture gesture) {
        TShapeStyle after = object->Style();
        after.BorderSize = size;
        std::vector<TStyleChange> changes;
        changes.push_back({object, object->Style(), after});
        object->SetStyle(after);
        History.push(new TStyleCommand(Shot->Document(), std::move(changes), gesture));
    }

    QUndoStack History;
    TToolShape* First = nullptr;
    TToolShape* Second = nullptr;
};

} // namespace

TEST_F(StyleCommand, UndoAndRedoSwapTheValuesAndRefillTheFrame) {
    const TShapeStyle before = First->Style();
    Push(First, 9, 1);
    TShapeStyle after = First->Style();
    EXPECT_EQ(after.BorderSize, 9);
    Shot->SetSelection(First);
    History.undo();
    EXPECT_EQ(First->Style(), before);
    EXPECT_EQ(Panel.findChild<TToolShapeFrame*>()->tkBorderSize->value(), before.BorderSize);
    History.redo();
    EXPECT_EQ(First->Style(), after);
    EXPECT_EQ(Panel.findChild<TToolShapeFrame*>()->tkBorderSize->value(), 9);
}

TEST_F(StyleCommand, MergesOnlyOneObjectsChangesOfOneGesture) {
    const struct {
        const char* Name;
        bool OtherObject;
        TGesture FirstGesture, NextGesture;
        int Steps;
    } cases[] = {
        {"same object, same gesture", false, 7, 7, 1},
        {"same object, next gesture", false, 7, 8, 2},
        {"other object, same gesture", true, 9, 9, 2},
        {"apply to all never merges", false, 0, 0, 2},
    };
    const TShapeStyle first = First->Style(), second = Second->Style();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        History.clear();
        Push(First, 4, c.FirstGesture);
        Push(c.OtherObject ? Second : First, 6, c.NextGesture);
        EXPECT_EQ(History.count(), c.Steps);
        History.undo(); // a merged step goes back to before both changes
        EXPECT_EQ(First->Style().BorderSize, c.Steps == 1 ? first.BorderSize : 4);
        while (History.canUndo())
            History.undo();
        EXPECT_EQ(First->Style(), first);
        EXPECT_EQ(Second->Style(), second);
    }
}
