#pragma once

#include "framework/ui/RectControl.h"

// A static text. Its table declares every property of a label's design-time
// set (Text, TextAlign, TextColor, Multiline, Selectable, Transparent,
// TextFont, Bold, Italic, Underline, DataSource, DataField).
class Label : public RectControl {
public:
    Label();
    ~Label() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    std::string Text() const;
    void setText(const std::string& text);
    uint8_t TextUnit() const { return m_textUnit; }
    void setTextUnit(uint8_t unit);
    // TextAlign: 0 left, 1 centre, 2 right.
    int32_t TextAlign() const;

protected:
    QWidget* createWidget() override;
    bool wantsFocus() const override;
    void applyWidgetProperties() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    uint8_t m_textUnit = 0;
};
