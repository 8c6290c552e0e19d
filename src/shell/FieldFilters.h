#pragma once
// Small helpers that give option fields their typing rules: the file name and port
// validators, a hook that runs a function on one kind of event of a widget, and the
// editable drop-down that fills its list from a history when it opens.

#include <functional>

#include <QComboBox>
#include <QEvent>
#include <QValidator>

// Drops the refused file name characters from whatever is typed or pasted; with
// ABlankToUnderscore every blank becomes "_".
class TFileNameValidator : public QValidator {
    Q_OBJECT
public:
    TFileNameValidator(bool ABlankToUnderscore, QObject* AParent);
    State validate(QString& AInput, int& APos) const override;

private:
    bool FBlankToUnderscore;
};

// Digits only, up to the highest port.
class TPortValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& AInput, int& APos) const override;
};

// Runs AAction before the widget handles every event of that type reaches the widget.
void OnEvent(QObject* ATarget, QEvent::Type AType, const std::function<void()>& AAction);

// An editable drop-down whose list is refilled by OnDropDown just before it opens.
class THistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit THistoryComboBox(QWidget* AParent = nullptr);
    // Replaces the list, keeping the typed text.
    void SetItems(const QStringList& AItems);
    void showPopup() override;

    std::function<void()> OnDropDown;
};
