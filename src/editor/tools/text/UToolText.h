#pragma once
// TToolText: a text box on the shot, with an optional (rounded) frame line, a
// translucent fill whose alpha is the opacity, and the text centred both ways and
// wrapped at word boundaries inside the padding. The text and the font name are the
// user's own text in any script; nothing is converted on the way. The Set...
// operations set one field of its style; SetText changes the content only.

#include "editor/tools/UToolBase.h"
#include "editor/tools/text/TextStyle.h"

#include <QRectF>

const TToolDescriptor& TextTool();

class TToolText : public TStyledTool<TTextStyle> {
public:
    // The text a new box shows until it is edited.
    static QString Placeholder();

    explicit TToolText(const TTextStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return TextTool(); }
    void PrepareBitmap() override;

    // Opens the text editor on this box (modal).
    void EditText();
    void EditContent() override { EditText(); }
    QString Content() const override { return FTextData; }
    void SetContent(const QString& content) override { SetText(content); }

    const TToolFont& Font() const { return FStyle.Font; }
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
};
