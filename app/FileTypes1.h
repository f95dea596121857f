#pragma once

#include "framework/files/FileType.h"

// The program's file types: one, Wexe, the Windows executables that the drop
// target takes.
namespace FileTypes1 {
extern Ref<FileType> pWexe;

void Initialize();
Ref<FileType> Wexe();
// Finalisation's last step.
void Release();
}
