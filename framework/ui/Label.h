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

protected:
    QWidget* createWidget() override;

private:
    uint8_t m_textUnit = 0;
};
