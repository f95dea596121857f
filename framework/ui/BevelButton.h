#pragma once

#include "framework/ui/RectControl.h"

// A bevel button. Event 17 is Action (a click). Besides the properties below
// its table declares every design-time property a bevel button's set may
// carry (CaptionAlign, CaptionPlacement, CaptionDelta, IconAlign, IconDX,
// IconDY, Bevel, HasMenu, HasBackColor, BackColor, TextColor, Value,
// MenuValue, ButtonType, AcceptFocus, TextFont, Bold, Italic, Underline).
class BevelButton : public RectControl {
public:
    enum Event { ActionEvent = 17 };

    BevelButton();
    ~BevelButton() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    uint8_t TextUnit() const { return m_textUnit; }
    void setTextUnit(uint8_t unit);

    // Design-time values as stored (Bevel 0 flat, 3 larger; CaptionAlign 3
    // centred). The colours are kept; the back colour shows only with
    // HasBackColor.
    int32_t Bevel() const;
    int32_t CaptionAlign() const;
    bool HasBackColor() const;
    ::Color BackColor() const;
    ::Color TextColor() const;
    bool AcceptFocus() const;

protected:
    QWidget* createWidget() override;
    bool wantsFocus() const override;
    void applyWidgetProperties() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::string m_caption;
    uint8_t m_textUnit = 0;
};
