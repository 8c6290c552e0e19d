#pragma once
// TToolText: a text box on the shot, with an optional (rounded) frame line, a
// translucent fill whose alpha is the opacity, and the text centred both ways and
// wrapped at word boundaries inside the padding. The text and the font name are the
// user's own text in any script; nothing is converted on the way.
//
// Style changes go through the Set... operations, which re-render the box and keep
// the value as the default for new texts; SetText changes the content only.

#include "editor/tools/UToolBase.h"
#include "editor/drawing/ToolFont.h"

#include <QRectF>

const TToolDescriptor& TextTool();

class TToolText : public TToolBase {
public:
    // The text a new box shows until it is edited.
    static QString Placeholder();

    explicit TToolText(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return TextTool(); }
    void PrepareBitmap() override;
    void ShowProp() override;

    // Opens the text editor on this box (modal).
    void EditText();
    void EditContent() override { EditText(); }

    TToolFont Font() const { return {FFontName, FFontStyle, FFontSize}; }
    // Where the text is laid out in a width x height picture: inside the frame, the
    // left and top edges moved in by the padding.
    QRectF TextRect(int width, int height) const;

    void SetText(const QString& text);
    void SetBorderColor(TColor32 color);
    void SetFillColor(TColor32 color);
    void SetBorderSize(int size);
    void SetPadding(int padding);
    void SetOpacity(int opacity);
    void SetFontColor(TColor color);
    // Face, style and size together, as the font dialog returns them.
    void SetFont(const TToolFont& font);

    QString FTextData; // lines separated by line breaks
    TColor32 FBorderColor;
    TColor32 FFillColor; // its alpha is replaced by the opacity
    int FBorderSize;
    int FRadius;
    int FOpacity;
    QString FFontName;
    TFontStyles FFontStyle;
    int FFontSize;
    TColor FFontColor;
    int FPadding;

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    bool* ShadowDefault() override;
    void CopyStyleTo(TToolBase& other) const override;
};
