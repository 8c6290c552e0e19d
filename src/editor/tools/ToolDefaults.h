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

struct TConfiguration;
class TKeyedSettings;

// A tool whose style keeps each field's default in a field of the record names the
// pairs once, as a captureless generic lambda F:
//   [](auto& before, auto& after, auto& record, auto&& pair) {
//       pair(before.Color, after.Color, record.ArrowToolColor); ... }
// FromRecord and StoreInRecord are then its DefaultStyle and StoreDefault.
template <class S, class F> std::any FromRecord(const TConfiguration& c, const TKeyedSettings*) {
    S style;
    F{}(style, style, c, [](auto& field, auto&, const auto& stored) { field = stored; });
    return style;
}

template <class S, class F>
void StoreInRecord(const std::any& before, const std::any& after, TConfiguration& c,
                   TKeyedSettings*) {
    F{}(StyleOf<S>(before), StyleOf<S>(after), c,
        [](const auto& b, const auto& a, auto& stored) { StoreChanged(b, a, stored); });
}

class QWidget;
class TStyleTarget;
class TToolFrame;

// CreateFrame for a frame class F built from (panel, target).
template <class F> TToolFrame* NewFrame(QWidget* panel, TStyleTarget& target) {
    return new F(panel, target);
}
