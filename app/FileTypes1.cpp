#include "app/FileTypes1.h"

#include "framework/runtime/ClassRecord.h"

namespace FileTypes1 {

Ref<FileType> pWexe;

namespace {
    Ref<FileType> wexe() { return Present(pWexe, "the file type Wexe"); }
}

// Every setter drops a registration the type already has, so the type is
// registered only by the conversion at the end, with all four settings in
// place.
void Initialize()
{
    pWexe = RuntimeCheckCast<FileType>(RuntimeNewObject(FileType::Lookup()));
    wexe()->setName("application/exe");
    wexe()->setExtensions(".exe");
    wexe()->setMacType("EXE");
    wexe()->setMacCreator("M$");
    wexe()->Operator_Convert();
}

Ref<FileType> Wexe() { return pWexe; }

void Release() { pWexe.reset(); }

} // namespace FileTypes1
