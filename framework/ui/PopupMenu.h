#pragma once

#include "framework/ui/RectControl.h"

#include <vector>

// A popup menu of text rows. ListIndex -1 means no row selected. Event 15 is
// Change. Its combo box takes changed rows and selection in one step when
// the event loop next reaches it, or when it is shown or takes input before
// that; until then the box and every reader of its model see the rows it
// took last. Its table also declares Enabled, InitialValue, ListIndex,
// TextFont, Bold, Italic, Underline, DataSource and DataField.
class PopupMenu : public RectControl {
public:
    enum Event { ChangeEvent = 15 };

    PopupMenu();
    ~PopupMenu() override;

    static const ClassRecord& Lookup();
    const PropertyTable* propertyTable() const override;

    void AddRow(const std::string& text);
    void DeleteAllRows();
    int32_t ListCount() const;
    // The text of row `row` (from 0); "" when out of range.
    std::string List(int32_t row) const;
    int32_t ListIndex() const;
    void setListIndex(int32_t row);
    // The selected row's text; "" when none.
    std::string Text() const;
    // The design-time rows, separated by line ends.
    const std::string& InitialValue() const { return m_initialValue; }
    void setInitialValue(const std::string& rows);
    uint8_t TextUnit() const { return m_textUnit; }
    void setTextUnit(uint8_t unit);

protected:
    QWidget* createWidget() override;

private:
    void widgetFallsBehind();

    struct Private;
    std::unique_ptr<Private> d;
    std::string m_initialValue;
    uint8_t m_textUnit = 0;
};
