#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "framework/ui/PopupMenu.h"
#include "windows/Window1.h"
#include "wrapper/WrapperLocations.h"

namespace {
Ref<PopupMenu> list(class Window1& window) { return Present(window.selector(), "the executable list"); }
}

// The rows are rebuilt from nothing, so two refills give the same rows, and
// every refill ends on the sentinel row. The folder is read once, at Count:
// entries that appear later are not seen, and the refill is linear in the
// number of entries. Only the name's last four characters are tested, so a
// folder called x.exe is listed like a file.
//
// The popup is fetched once for the whole walk: no handler runs during it, so
// it is the same control throughout, and a lookup by name per row would cost
// more than the row.
void Window1::Checkforexes()
{
    const Ref<PopupMenu> rows = list(*this);
    rows->DeleteAllRows();
    rows->AddRow(SelectExecutableRow);
    selectSentinel();
    const Ref<FolderItem> exes = ExecutablesFolder();
    const int32_t count = exes->Count();
    for (int32_t i = 1; i <= count; ++i) {
        const Ref<FolderItem> entry = exes->Item(i);
        // The message's text is built only for an entry that vanished.
        if (!entry)
            RaiseNilObjectException("an entry of " + QuotedName(exes->NativePath()));
        const std::string name = entry->Name();
        if (TextEquals(Right(name, 4), ".exe"))
            rows->AddRow(name);
    }
}

std::string Window1::selectedExecutable() { return list(*this)->Text(); }

// The sentinel test compares texts, not the row index.
bool Window1::sentinelSelected() { return TextEquals(selectedExecutable(), SelectExecutableRow); }

void Window1::selectSentinel() { list(*this)->setListIndex(0); }
