/*
 * Applies the frame's edits to the shot's selected object, and reports both single changes and
 * Apply To All through StyleChanged.
 */
#include "editor/view/SelectionStyle.h"

#include "editor/view/UShot.h"

std::any TSelectionStyle::Style() const {
    const TToolBase* object = FShot.Selection();
    return object ? object->StyleValue() : std::any();
}

// With no selection, or when SetStyleValue rejects the value, nothing is stored or reported. The
// style is read before and after, so the history gets the pair and StoreDefault, when the tool has
// one, gets the same pair.
void TSelectionStyle::SetStyle(const std::any& style, TGesture gesture) {
    TToolBase* object = FShot.Selection();
    if (!object) return;
    std::any before = object->StyleValue();
    if (!object->SetStyleValue(style)) return;
    std::any after = object->StyleValue();
    const TToolDescriptor& tool = object->Descriptor();
    if (tool.StoreDefault) tool.StoreDefault(before, after, FShot.Config(), FShot.ToolSettings());
    std::vector<TStyleChange> changes;
    changes.push_back({object, std::move(before), std::move(after)});
    FShot.StyleChanged(std::move(changes), gesture);
}

void TSelectionStyle::ApplyToAll() {
    TToolBase* object = FShot.Selection();
    if (!object) return;
    // An empty list reports nothing, and the gesture passed on is 0.
    std::vector<TStyleChange> changes = object->ApplyToAll();
    if (!changes.empty()) FShot.StyleChanged(std::move(changes), 0);
}
