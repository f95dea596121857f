#include "framework/ui/DragItem.h"

// These tests link the runtime alone, without the widget library that holds
// the drop payload's constructor; the wiring only passes the item along, so
// this plain constructor is all it needs.
DragItem::DragItem(std::vector<std::string> filePaths)
    : m_filePaths(std::move(filePaths))
{
}
