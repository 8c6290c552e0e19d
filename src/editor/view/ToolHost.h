#pragma once
// What an annotation object asks of the view that holds it. The shot view implements
// it; tests may supply their own.

#include "editor/tools/UToolBase.h"
#include "gfx/Bitmap32.h"

#include <QString>

class QWidget;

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
    // The user edited the content of an object (a text box's words in the text
    // editor); before: the content when the editing opened.
    virtual void TextEdited(TToolBase* object, const QString& before) {
        (void)object;
        (void)before;
    }
};
