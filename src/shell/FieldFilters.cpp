/*
 * Implements the field helpers: a validator that removes refused file name characters, a port
 * validator that rejects input, an event hook that runs a function on one event type of a widget,
 * and the history drop-down that refreshes its list just before it opens.
 */
#include "shell/FieldFilters.h"

#include "core/SettingRanges.h"
#include "shell/OptionRules.h"

#include <QLineEdit>

TFileNameValidator::TFileNameValidator(bool ABlankToUnderscore, QObject* AParent)
    : QValidator(AParent), FBlankToUnderscore(ABlankToUnderscore) {}

QValidator::State TFileNameValidator::validate(QString& AInput, int& APos) const {
    const QString filtered = FilterFileNameInput(AInput, FBlankToUnderscore);
    if (filtered != AInput) {
        // The cursor position is worked out by filtering only the text to its left, so it stays
        // between the same characters. If two refused characters stood before a cursor at 5, it
        // moves to 3.
        APos = int(FilterFileNameInput(AInput.left(APos), FBlankToUnderscore).size());
        AInput = filtered;
    }
    // The text has already been cleaned, so it is always accepted.
    return Acceptable;
}

QValidator::State TPortValidator::validate(QString& AInput, int&) const {
    return IsPortInput(AInput) ? Acceptable : Invalid;
}

namespace {

class TEventHook : public QObject {
public:
    // The hook is a child of its target, so Qt deletes it together with the widget.
    TEventHook(QObject* ATarget, QEvent::Type AType, std::function<void()> AAction)
        : QObject(ATarget), FType(AType), FAction(std::move(AAction)) {
        ATarget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* AEvent) override {
        if (AEvent->type() == FType) FAction();
        // Returning false passes the event on, so the widget still handles it after the action has
        // run.
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FAction;
};

} // namespace

void OnEvent(QObject* ATarget, QEvent::Type AType, const std::function<void()>& AAction) {
    new TEventHook(ATarget, AType, AAction);
}

THistoryComboBox::THistoryComboBox(QWidget* AParent) : QComboBox(AParent) {
    setEditable(true);
    lineEdit()->setMaxLength(kMaxSettingTextLength);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(10);
}

void THistoryComboBox::SetItems(const QStringList& AItems) {
    const QString text = currentText();
    // Signals are blocked so that clear and addItems don't emit editTextChanged, whose handler
    // would otherwise write an empty or wrong text into the configuration.
    const QSignalBlocker blocker(this);
    clear();
    addItems(AItems);
    // No item is selected, so the typed text, put back on the next line, is what stays in the
    // field.
    setCurrentIndex(-1);
    setEditText(text);
}

void THistoryComboBox::showPopup() {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
}
