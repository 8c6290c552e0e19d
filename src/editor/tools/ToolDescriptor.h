#pragma once
// TToolDescriptor: what the editor knows of one tool without knowing the tool. The
// tool column, the view's cursors and keys, the add-tool gesture and the rules of the
// document read it; a tool's own folder fills it in, and the registry lists it.

#include "gfx/FloatRect.h"

#include <any>
#include <memory>
#include <vector>

#include <Qt>

struct TConfiguration;
class QWidget;
class TKeyedSettings;
class TLayerCollection;
class TShot;
class TToolBase;
class TToolFrame;
class TToolMode;
class TStyleTarget;

// The tool ids (the editor's tool buttons carry them), 0 for the cursor object. A tool
// added later picks a free value in its own folder.
enum class TToolKind : int {
    tkCursor = 0,
    tkArrow = 1,
    tkShape = 2,
    tkSequence = 3,
    tkText = 4,
    tkBlur = 5
};

// How the add-tool gesture makes an object: dragged out from the press to the
// release, or placed by the click alone.
enum class TToolGesture { tgDrag, tgClick };

struct TToolDescriptor {
    TToolKind Kind = TToolKind::tkCursor;
    const char* Name = "";   // the tool's name
    const char* Hint = "";   // the tool button's hint; empty: the name
    const char* Glyph = "";  // the tool button's picture; empty: not in the tool column
    const char* Cursor = ""; // the view's cursor while the tool is armed
    int CursorHotX = 7, CursorHotY = 7;
    Qt::Key Key = Qt::Key_unknown; // arms the tool while the view has the focus
    TToolGesture Gesture = TToolGesture::tgDrag;

    // Stays below every other object and is not arranged (a blurred area).
    bool KeptBelow = false;
    // Re-renders after any move, not only after a resize (it shows what lies under it).
    bool RendersOnMove = false;
    // Numbered in the order of placing; deleting one lowers the numbers above it.
    bool Numbered = false;
    // Its content is edited after it is drawn, and by a double click (a text box).
    bool EditsContent = false;
    // Covers what lies under it beyond reading: the editor places it over sensitive
    // text it finds (a redacted area).
    bool CoversText = false;

    // A new object at bitmap point at with style (a value of the tool's style type, as
    // DefaultStyle gives it); layers: the objects already there (for a number).
    std::unique_ptr<TToolBase> (*Create)(const std::any& style, const TLayerCollection& layers,
                                         TFloatPoint at) = nullptr;
    // The style of a new object: the tool's defaults in the configuration record and the
    // keyed settings (null: the tool's own defaults).
    std::any (*DefaultStyle)(const TConfiguration& config,
                             const TKeyedSettings* settings) = nullptr;
    // The user changed an object's style from before to after: what the tool keeps of
    // it as its defaults goes to the record or the keyed settings (null: not kept).
    void (*StoreDefault)(const std::any& before, const std::any& after, TConfiguration& config,
                         TKeyedSettings* settings) = nullptr;
    // The properties frame of an object of the tool, in panel, showing and changing the
    // style of target.
    TToolFrame* (*CreateFrame)(QWidget* panel, TStyleTarget& target) = nullptr;
    // Whether the object just drawn out stays.
    bool (*Keeps)(const TFloatRect& location, const std::vector<TFloatPoint>& points) = nullptr;
    // A tool that adds no object but takes the view's input while armed (the crop):
    // its mode over shot; Create and Keeps are then unused.
    std::unique_ptr<TToolMode> (*Mode)(TShot& shot) = nullptr;

    bool InColumn() const { return *Glyph != 0; }
    const char* ButtonHint() const { return *Hint ? Hint : Name; }
};

// The smallest object the add-tool gesture keeps, in location units.
constexpr int MinNewObjectSize = 10;
// The keep rule of most tools: 10 units or more in both directions.
bool KeepsBySize(const TFloatRect& location, const std::vector<TFloatPoint>& points);
// The keep rule of objects placed by a click: always.
bool KeepsAlways(const TFloatRect& location, const std::vector<TFloatPoint>& points);

// Every tool, the column's in column order; the cursor object's too.
const std::vector<const TToolDescriptor*>& ToolDescriptors();
// The tool of kind, or null.
const TToolDescriptor* FindTool(TToolKind kind);
// The first tool with a true field (e.g. &TToolDescriptor::CoversText), or null.
const TToolDescriptor* FindTool(bool TToolDescriptor::*field);
// The tool of an id (a button's tag), or null.
inline const TToolDescriptor* FindTool(int id) {
    return FindTool(TToolKind(id));
}
