#pragma once
// What an annotation object asks of the view that holds it. The shot view implements
// it; tests may supply their own.

#include "gfx/Bitmap32.h"

class QWidget;
class TToolBase;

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
};
