#include "wrapper/WrapperLocations.h"

#include "app/App.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"

#include <string>

namespace {

std::string folderText(const FolderItem& folder) { return "the folder " + QuotedName(folder.NativePath()); }

// One step down. The framework yields no item inside a folder that does not
// exist, so that folder, not the entry asked for, is the one to name.
Ref<FolderItem> child(const Ref<FolderItem>& folder, const char* name)
{
    return Present(folder->Child(name), folderText(*folder));
}

// A walk that ends at a folder ends at one that exists: a copy or a move
// into a missing folder must stop here rather than make a file of its name.
Ref<FolderItem> existingFolder(Ref<FolderItem> item)
{
    if (!item->Directory())
        RaiseNilObjectException(folderText(*item));
    return item;
}

// The program's own Contents/Resources: the entry "Resources" beside the
// folder that holds the running executable.
Ref<FolderItem> resourcesFolder()
{
    const Ref<FolderItem> executable
        = Present(Present(App(), "the application object")->ExecutableFile(), "the program's executable file");
    const Ref<FolderItem> executableFolder
        = Present(executable->Parent(), "the folder that holds " + executable->NativePath());
    const Ref<FolderItem> contents
        = Present(executableFolder->Parent(), "the folder above " + executableFolder->NativePath());
    return child(contents, "Resources");
}

} // namespace

Ref<FolderItem> WrapperBundle() { return existingFolder(child(resourcesFolder(), "Wrapper.app")); }

Ref<FolderItem> WrapperPropertyList() { return child(child(WrapperBundle(), "Contents"), "info.plist"); }

Ref<FolderItem> DriveFolder()
{
    return existingFolder(child(child(child(WrapperBundle(), "Contents"), "Resources"), "drive_c"));
}

Ref<FolderItem> ExecutablesFolder() { return existingFolder(child(DriveFolder(), "exes")); }
