#pragma once

#include "framework/ui/RectControl.h"

// A push button. Event 15 is Action (a click). Its table also declares
// ButtonStyle, TextFont, Bold, Italic and Underline.
class PushButton : public RectControl {
public:
    enum Event { ActionEvent = 15 };

    PushButton();
    ~PushButton() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    const std::string& Caption() const { return m_caption; }
    void setCaption(const std::string& caption);
    bool Default() const { return m_default; }
    void setDefault(bool on);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool on);
    uint8_t TextUnit() const { return m_textUnit; }
    void setTextUnit(uint8_t unit);

protected:
    QWidget* createWidget() override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    std::string m_caption;
    bool m_default = false;
    bool m_cancel = false;
    uint8_t m_textUnit = 0;
};
