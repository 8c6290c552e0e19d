#pragma once
// What an annotation object asks of the view that holds it. The shot view implements
// it; tests may supply their own.

#include "editor/tools/UToolBase.h"
#include "gfx/Bitmap32.h"

#include <QString>

class QWidget;
class TKeyedSettings;

class TToolHost {
public:
    virtual ~TToolHost() = default;
    // The panel that shows the properties frame of the selection.
    virtual QWidget* PropertiesPanel() const = 0;
    // True while the object is being drawn out or resized, so its shadow is left out.
    virtual bool IgnoresShadowOf(const TToolBase* object) const = 0;
    // The shot as shown, without objects (what a blurred area copies).
    virtual const Bitmap32& ShotBitmap() const = 0;
    // Re-fits the selection frame to the selected object.
    virtual void UpdateSelLayer() = 0;
    // The defaults of the tools the configuration record has no room for, read and
    // kept by the editor's window; null: the tools' own defaults, not kept.
    virtual TKeyedSettings* ToolSettings() const { return nullptr; }

    // The user changed the style of one object in its frame, or "Apply To All" the
    // style of the objects it reached; each change holds the style before. property
    // names the property of a single object's change (consecutive changes of it are
    // one step), or is TToolBase::ApplyToAllProperty.
    virtual void StyleChanged(std::vector<TStyleChange> changes, int property) {
        (void)changes;
        (void)property;
    }
    // The user edited the words of a text box in the text editor; before: the words
    // when the editor opened.
    virtual void TextEdited(TToolBase* text, const QString& before) {
        (void)text;
        (void)before;
    }
};
