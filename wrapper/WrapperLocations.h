#pragma once

#include "framework/files/FolderItem.h"

// The places inside the wrapper bundle, walked afresh at every use from the
// running executable, one Child step at a time; nothing is cached. A step
// into a folder that does not exist raises NilObjectException naming it.
Ref<FolderItem> WrapperBundle();
Ref<FolderItem> WrapperPropertyList();
Ref<FolderItem> DriveFolder();
Ref<FolderItem> ExecutablesFolder();
