#pragma once

#include "framework/ui/RectControl.h"

// A one-line text field. Its table declares every property of a text
// field's design-time set (Border, Password, UseFocusRing, TextColor,
// BackColor, Format, TextFont, Bold, Italic, Underline, CueText, Text, Mask,
// ReadOnly, LimitText, AcceptTabs, Alignment, AutomaticallyCheckSpelling,
// DataSource, DataField).
class TextField : public RectControl {
public:
    TextField();
    ~TextField() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    std::string Text() const;
    void setText(const std::string& text);
    uint8_t TextUnit() const { return m_textUnit; }
    void setTextUnit(uint8_t unit);

    bool Password() const;
    bool ReadOnly() const;
    // 0: no limit.
    int32_t LimitText() const;
    // Shown while the field is empty.
    const std::string& CueText() const;
    // 0 default (left), 1 left, 2 centre, 3 right.
    int32_t Alignment() const;

protected:
    QWidget* createWidget() override;
    void applyWidgetProperties() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    uint8_t m_textUnit = 0;
};
