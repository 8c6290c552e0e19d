/*
 * Supplies Qt accessibility for the colour controls through one factory that is installed at most
 * once. Tool buttons and colour buttons become button interfaces whose press action sends a
 * synthetic click. The palette view becomes a table of 252 cell interfaces, each registered on
 * first request and deleted with the table. A press on a cell goes to the view's OnCellPressed.
 * ColorAccessibleText supplies a cell's name and a colour button's description: "Transparent", or
 * a six-digit hex string.
 */
#include "controls/ControlsAccessible.h"

#include "controls/ColorBtn.h"
#include "controls/ColorPalette.h"
#include "controls/ColorPaletteView.h"
#include "controls/ToolBtn.h"

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>

namespace {

// A left click in the middle of a widget, as the pointer would give it.
void ClickCentre(QWidget* w) {
    // Sends a press, then a release, synchronously with sendEvent. The release reports no buttons
    // held, as a real one would.
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The flat buttons: role button, named by the accessible name, else the hint, else
// the caption; a press clicks them. Toggles report that they are checkable and
// whether they are checked.
class TFlatButtonAccessible : public QAccessibleWidget {
public:
    TFlatButtonAccessible(QWidget* w, QString (*name)(QWidget*), bool (*down)(QWidget*))
        : QAccessibleWidget(w, QAccessible::Button), FName(name), FDown(down) {}

    QString text(QAccessible::Text t) const override {
        // The fallback name is used only when no accessible name has been set on the widget.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return FName(widget());
        if (t == QAccessible::Description) {
            // Only colour buttons get a description: their selected colour.
            if (auto* c = qobject_cast<TColorBtn*>(widget()))
                return ColorAccessibleText(c->SelectedColor());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // pressed follows the widget's Down state, and colour buttons also report a popup.
        s.pressed = FDown(widget());
        if (qobject_cast<TColorBtn*>(widget())) s.hasPopup = true;
        // A toggle or one of a set: checkable, checked while down.
        if (auto* t = qobject_cast<TToolBtn*>(widget()); t && t->GroupIndex() >= 0) {
            s.checkable = true;
            s.checked = t->Down();
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Disabled widgets ignore the press.
        if (action == pressAction() && widget()->isEnabled()) ClickCentre(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QString (*FName)(QWidget*);
    bool (*FDown)(QWidget*);
};

class TPaletteAccessible;

// One palette cell: a button named by its colour.
class TPaletteCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TPaletteCellAccessible(TPaletteAccessible* parent, colorpalette::TCell cell)
        : FParent(parent), FCell(cell) {}

    bool isValid() const override;
    // A cell is not a QObject. Its validity, window and position all come from the parent table.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return {};
        return ColorAccessibleText(color32::ToColor(colorpalette::CellColor(FCell)));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override {
        // Only the action interface is offered; any other interface type gives null.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    TPaletteAccessible* FParent;
    colorpalette::TCell FCell;
};

// The palette: a table of 252 cells, columns in order and rows within each column.
class TPaletteAccessible : public QAccessibleWidget {
public:
    explicit TPaletteAccessible(TColorPaletteView* view)
        : QAccessibleWidget(view, QAccessible::Table, QStringLiteral("Palette")),
          FCells(colorpalette::kColumns * colorpalette::kRows, 0) {}
    ~TPaletteAccessible() override {
        // Only registered cells are deleted here.
        for (QAccessible::Id id : FCells)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    TColorPaletteView* View() const { return static_cast<TColorPaletteView*>(widget()); }

    int childCount() const override { return int(FCells.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // The index is column * 12 + row, so index 30 is column 2, row 6. A cell is registered on
        // first request and the same id is returned after that, which is why FCells is mutable.
        QAccessible::Id& id = FCells[std::size_t(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TPaletteCellAccessible(
                const_cast<TPaletteAccessible*>(this),
                {index / colorpalette::kRows, index % colorpalette::kRows}));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // A linear search over the registered cells; an unregistered or foreign interface gives
        // -1.
        for (std::size_t i = 0; i < FCells.size(); ++i)
            if (FCells[i] && QAccessible::accessibleInterface(FCells[i]) == child) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Maps the screen position to view pixels. When CellAt finds no cell (a grid line, or
        // outside the cells), there is no child there.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const auto cell = colorpalette::CellAt(local.x(), local.y());
        return cell ? child(cell->Column * colorpalette::kRows + cell->Row) : nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> FCells;
};

bool TPaletteCellAccessible::isValid() const {
    return FParent->isValid();
}

QWindow* TPaletteCellAccessible::window() const {
    return FParent->window();
}

QAccessibleInterface* TPaletteCellAccessible::parent() const {
    return FParent;
}

QRect TPaletteCellAccessible::rect() const {
    const TRect f = colorpalette::CellFrame(FCell);
    // Uses the 13-pixel frame, border lines included, placed in global coordinates.
    return QRect(FParent->View()->mapToGlobal(QPoint(f.Left, f.Top)), QSize(f.Width(), f.Height()));
}

QAccessible::State TPaletteCellAccessible::state() const {
    QAccessible::State s;
    s.selectable = true;
    // Selected means highlighted in the view, and the frame moves that highlight on hover as well
    // as on choice.
    s.selected = FParent->View()->Highlight() == FCell;
    if (!FParent->View()->isVisible()) s.invisible = true;
    return s;
}

void TPaletteCellAccessible::doAction(const QString& action) {
    TColorPaletteView* view = FParent->View();
    // When no OnCellPressed is set, the press does nothing.
    if (action == pressAction() && view->OnCellPressed) view->OnCellPressed(FCell);
}

QAccessibleInterface* ControlsFactory(const QString&, QObject* object) {
    if (auto* b = qobject_cast<TToolBtn*>(object))
        return new TFlatButtonAccessible(
            b,
            [](QWidget* w) {
                auto* t = static_cast<TToolBtn*>(w);
                // Tool buttons are named by their hint, or by their caption when the hint is
                // empty.
                return t->Hint().isEmpty() ? t->Caption() : t->Hint();
            },
            [](QWidget* w) { return static_cast<TToolBtn*>(w)->Down(); });
    if (auto* c = qobject_cast<TColorBtn*>(object))
        return new TFlatButtonAccessible(
            c, [](QWidget* w) { return static_cast<TColorBtn*>(w)->Hint(); },
            [](QWidget* w) { return static_cast<TColorBtn*>(w)->Down(); });
    if (auto* p = qobject_cast<TColorPaletteView*>(object)) return new TPaletteAccessible(p);
    // Other objects get null, which leaves them to Qt's other factories.
    return nullptr;
}

} // namespace

void InstallControlsAccessibility() {
    // The static's initialiser runs only once, so repeated calls from every palette view install
    // the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(ControlsFactory);
        return true;
    }();
    (void)installed;
}

QString ColorAccessibleText(TColor color) {
    if (color == clNone) return QStringLiteral("Transparent");
    // Masks off the alpha byte and prints the rest as six upper-case hex digits, zero-padded:
    // 0xFF003366 gives #003366.
    return QStringLiteral("#%1")
        .arg(color32::FromColor(color) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
        .toUpper();
}
