#include "app/FileTypes1.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/TextField.h"
#include "windows/Window1.h"
#include "windows/wname.h"
#include "wrapper/WrapperLocations.h"

#include <cerrno>
#include <string>

namespace {

std::string quoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

// The n-th candidate name for a copy of `name`: the name itself first, then
// "<stem> 2<extension>", "<stem> 3<extension>" and so on. A leading dot
// belongs to the stem, so ".exe" becomes ".exe 2" rather than " 2.exe".
std::string CandidateName(const std::string& name, int n)
{
    if (n == 1)
        return name;
    const std::string::size_type dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + " " + std::to_string(n) + extension;
}

// Copies the dropped file into the drive folder under the first name that is
// free there and returns that name. An earlier copy (one whose naming window
// was closed with its close box, say) is never replaced: the copy is made
// beside it. When a name gets taken between the test and the copy, the copy
// refuses it and the next name is tried. Only that refusal is caught: any
// other failure, and a cancelled copy (CancelledException, no IOException),
// ends the drop at once.
std::string CopyUnderFreeName(const Ref<FolderItem>& source, const Ref<FolderItem>& folder)
{
    const std::string name = source->Name();
    constexpr int lastCandidate = 10000;
    for (int n = 1; n <= lastCandidate; ++n) {
        const std::string candidate = CandidateName(name, n);
        const Ref<FolderItem> target
            = Present(folder->Child(candidate), "the drive folder " + quoted(folder->NativePath()));
        if (target->Exists())
            continue;
        try {
            source->CopyFileTo(target);
            return candidate;
        } catch (const IOException& failure) {
            if (failure.errorNumber() != EEXIST)
                throw;
        }
    }
    throw IOException("The drive folder " + quoted(folder->NativePath()) + " holds too many copies of " + quoted(name)
            + "; remove some of them and drop the file again.",
        EEXIST);
}

} // namespace

// The drop target takes only files of the type Wexe; the framework checks
// the type before a drop reaches DropObject.
void Window1::BevelButton1_Open(BevelButton& sender)
{
    sender.AcceptFileDrop(Present(FileTypes1::Wexe(), "the file type Wexe")->Operator_Convert());
}

// A drop copies the first file into the drive folder and asks for its name.
// The naming window does not hold up the main window, so a second drop while
// it is open copies that file too and the import goes on with the second.
void Window1::BevelButton1_DropObject(BevelButton&, DragItem& item, int32_t)
{
    if (!item.FolderItemAvailable())
        return;

    const Ref<FolderItem> drive = DriveFolder();
    const Ref<FolderItem> dropped = Present(item.FolderItem(), "the dropped file");
    filecopy = CopyUnderFreeName(dropped, drive);
    Present(::wname(), "the naming window")->Show();
}

// Renames the copy to the typed name and moves it into the executables
// folder. Neither step ever replaces a file: when one is refused the failure
// says why and the import stops there, with the copy still in the drive
// folder under the name it had reached.
void Window1::Mainthread()
{
    const Ref<FolderItem> copy
        = Present(DriveFolder()->Child(filecopy), "the copy " + quoted(filecopy) + " in the drive folder");
    if (copy->Exists()) {
        copy->setName(exename + ".exe");
        newname = copy->Name();
        const Ref<FolderItem> renamed
            = Present(DriveFolder()->Child(newname), "the renamed copy " + quoted(newname) + " in the drive folder");
        renamed->MoveFileTo(ExecutablesFolder());
    } else {
        MsgBox("Error when applying new name");
    }

    exename.clear();
    filecopy.clear();
    newname.clear();
    Checkforexes();
}

// "Do it": the typed text is the name, exactly as typed; only an empty text
// and a single blank are refused.
void wname::PushButton1_Action(PushButton&)
{
    const std::string text = Present(dataname(), "the name field")->Text();
    if (TextEquals(text, "") || TextEquals(text, " ")) {
        MsgBox("Please set a new name for the executable.");
        return;
    }

    Present(::Window1(), "the main window")->exename = text;
    Present(::wname(), "the naming window")->Close();
    Present(::Window1(), "the main window")->Mainthread();
}

// "Cancel": the window goes first, then the copy; the list keeps its rows.
void wname::PushButton2_Action(PushButton&)
{
    Present(::wname(), "the naming window")->Close();
    const std::string filecopy = Present(::Window1(), "the main window")->filecopy;
    Present(DriveFolder()->Child(filecopy), "the copy " + quoted(filecopy) + " in the drive folder")->Delete();
    Present(::Window1(), "the main window")->selectSentinel();
}
