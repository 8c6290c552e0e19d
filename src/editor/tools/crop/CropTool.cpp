/*
 * Registers the crop tool with a descriptor built once on first use, whose Mode factory returns a
 * new TCropMode bound to the given shot on each call.
 */
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/crop/CropMode.h"

namespace {
std::unique_ptr<TToolMode> CreateCropMode(TShot& shot) {
    return std::make_unique<TCropMode>(shot);
}
} // namespace

const TToolDescriptor& CropTool() {
    // A function-local static, so every call returns the same descriptor.
    static const TToolDescriptor tool{
        .Kind = TToolKind(8),
        .Name = "Crop",
        .Glyph = "tool-crop",
        .Cursor = ":/editor/crop.png",
        .Key = Qt::Key_R,
        .Mode = &CreateCropMode,
    };
    return tool;
}
