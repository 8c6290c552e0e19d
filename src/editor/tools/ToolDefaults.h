#pragma once
// Helpers for a tool's descriptor functions: DefaultStyle and StoreDefault (the tool's
// default follows what the user changed, field by field), and CreateFrame.

#include <any>

// The style value of type S in value (a tool's own descriptor functions only).
template <class S> const S& StyleOf(const std::any& value) {
    return std::any_cast<const S&>(value);
}

// Keeps after as the stored default when the user changed the field.
template <class T, class U> void StoreChanged(const T& before, const T& after, U& stored) {
    if (!(before == after)) stored = after;
}

class QWidget;
class TStyleTarget;
class TToolFrame;

// CreateFrame for a frame class F built from (panel, target).
template <class F> TToolFrame* NewFrame(QWidget* panel, TStyleTarget& target) {
    return new F(panel, target);
}
