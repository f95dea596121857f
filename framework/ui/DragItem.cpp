/*
 * Keeps a drop's file paths and turns the first one, if there is one, into a FolderItem.
 */
#include "framework/ui/DragItem.h"

#include "framework/files/FolderItem.h"

DragItem::DragItem(std::vector<std::string> filePaths)
    : m_filePaths(std::move(filePaths))
{
}

Ref<FolderItem> DragItem::FolderItem() const
{
    if (m_filePaths.empty())
        return nullptr;
    return ::FolderItem::FromPath(m_filePaths.front());
}
