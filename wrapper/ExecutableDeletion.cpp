#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "framework/ui/MsgBox.h"
#include "windows/Window1.h"
#include "wrapper/WrapperLocations.h"

// "Delete": the selected executable goes at once, without a confirmation,
// and the list is rebuilt from what the folder then holds. The row's text is
// one entry name of that very folder, never a path.
void Window1::BevelButton3_Action(BevelButton&)
{
    if (sentinelSelected()) {
        MsgBox("Select executable!");
        return;
    }

    const Ref<FolderItem> exes = ExecutablesFolder();
    const std::string name = selectedExecutable();
    Present(exes->Child(name), "the executable " + QuotedName(name))->Delete();
    Checkforexes();
}
