#pragma once

#include "framework/runtime/Object.h"

#include <string>
#include <vector>

class FolderItem;

// What a drop carries: the local files of the drag, in the drag's order.
class DragItem : public Object {
public:
    explicit DragItem(std::vector<std::string> filePaths);

    // True when the drag carries at least one file.
    bool FolderItemAvailable() const { return !m_filePaths.empty(); }
    // The first file of the drag; none when there is none.
    Ref<::FolderItem> FolderItem() const;

    const std::vector<std::string>& filePaths() const { return m_filePaths; }

private:
    std::vector<std::string> m_filePaths;
};
