#include "app/FileTypes1.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/Failure.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/TextField.h"
#include "windows/Window1.h"
#include "windows/wname.h"
#include "wrapper/ExecutableNames.h"
#include "wrapper/WrapperLocations.h"

#include <cerrno>
#include <climits>
#include <exception>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
            = Present(folder->Child(candidate), "the drive folder " + QuotedName(folder->NativePath()));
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
    throw IOException("The drive folder " + QuotedName(folder->NativePath()) + " holds too many copies of "
            + QuotedName(name) + "; remove some of them and drop the file again.",
        EEXIST);
}

// The longest file name, in bytes, that the folder's file system takes.
long LongestName(const Ref<FolderItem>& folder)
{
    errno = 0;
    const long longest = ::pathconf(folder->NativePath().c_str(), _PC_NAME_MAX);
    if (longest > 0)
        return longest;
    // No limit at all (errno untouched), or none that could be read.
    return errno == 0 ? LONG_MAX : NAME_MAX;
}

// Whether the entries `one` and `other` of the folder are the same file:
// both exist and have the same device and inode. Each name is looked up as
// the folder's file system looks names up, so where it ignores letter case
// "setup.exe" finds "Setup.exe"; the entry itself counts, never what a
// symbolic link points to, so a link is always a file of its own.
bool SameEntry(const Ref<FolderItem>& folder, const std::string& one, const std::string& other)
{
    struct stat first;
    struct stat second;
    const auto lookUp = [&folder](const std::string& name, struct stat& st) {
        const Ref<FolderItem> entry = folder->Child(name);
        return entry && !entry->NativePath().empty() && ::lstat(entry->NativePath().c_str(), &st) == 0;
    };
    return lookUp(one, first) && lookUp(other, second) && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// Why the typed text cannot become the file name "<text>.exe" in the
// executables folder, as a message that says what to do; "" when it can.
// The name is shown with its control characters as visible escapes, so that
// a pasted NUL never cuts the message short. `ownCopy` is this import's copy
// in the drive folder, the one file there that may bear the new name: the
// rename then has nothing to do.
std::string NameRefusal(
    const std::string& text, const Ref<FolderItem>& exes, const Ref<FolderItem>& drive, const std::string& ownCopy)
{
    const std::string fileName = text + ".exe";
    const std::string shown = QuotedName(text);
    if (const std::string obstacle = PropertyListObstacle(text); !obstacle.empty())
        return "The name " + shown + " holds " + obstacle
            + ", which the wrapper cannot keep in its property list. Please type the name again.";
    if (text.find('/') != std::string::npos)
        return "The name " + shown
            + " holds a \u201C/\u201D, which no file name can hold. Please choose a name without it.";
    if (const long longest = LongestName(exes); fileName.size() > static_cast<unsigned long>(longest))
        return "The name " + shown + " is too long: with \u201C.exe\u201D added it takes "
            + std::to_string(fileName.size()) + " bytes, and the executables folder takes at most "
            + std::to_string(longest) + ". Please choose a shorter name.";
    // The folders tell letter case apart, and a link that leads nowhere is
    // an entry all the same: Exists looks at the entry itself.
    if (Present(exes->Child(fileName), "the executables folder")->Exists())
        return "An executable named " + QuotedName(fileName)
            + " is already in the wrapper. Please choose another name.";
    // The copy is renamed where it lies, in the drive folder, before it
    // moves; a file of the new name there would refuse the rename only once
    // the naming window had gone. What the name finds is compared with the
    // copy by identity, not by spelling: where the drive folder ignores
    // letter case, "setup.exe" finds the copy "Setup.exe" itself.
    if (Present(drive->Child(fileName), "the drive folder")->Exists() && !SameEntry(drive, fileName, ownCopy))
        return "The wrapper's drive folder already holds a file named " + QuotedName(fileName)
            + ", beside its executables. Please choose another name.";
    return std::string();
}

// Removes this import's copy from the drive folder. Yields "" once it is
// gone (or was gone already), else the sentence that says why it stays.
std::string DiscardCopy(const std::string& name)
{
    if (name.empty())
        return std::string();
    try {
        Present(DriveFolder()->Child(name), "the copy " + QuotedName(name) + " in the drive folder")->Delete();
        return std::string();
    } catch (const RuntimeException& failure) {
        return FailureMessage(failure);
    }
}

} // namespace

// The drop target takes only files of the type Wexe; the framework checks
// the type before a drop reaches DropObject.
void Window1::BevelButton1_Open(BevelButton& sender)
{
    sender.AcceptFileDrop(Present(FileTypes1::Wexe(), "the file type Wexe")->Operator_Convert());
}

// A drop copies the first file into the drive folder and asks for its name.
// The naming window is a sheet of the main window, which takes no further
// drop until it closes, so one import runs at a time.
void Window1::BevelButton1_DropObject(BevelButton&, DragItem& item, int32_t)
{
    if (!item.FolderItemAvailable())
        return;

    const Ref<FolderItem> drive = DriveFolder();
    const Ref<FolderItem> dropped = Present(item.FolderItem(), "the dropped file");
    std::string copy;
    try {
        copy = CopyUnderFreeName(dropped, drive);
    } catch (const IOException& failure) {
        // A failed copy leaves nothing in the drive folder; the message says
        // why, and that the import did not happen.
        MsgBox(FailureMessage(failure) + " Nothing was imported.");
        return;
    }
    beginImport(copy);
    Present(::wname(), "the naming window")->Show();
}

void Window1::beginImport(const std::string& copy)
{
    filecopy = copy;
    m_awaitingName = true;
}

void Window1::takeName(const std::string& typed)
{
    exename = typed;
    m_awaitingName = false;
}

// Renames the copy to the typed name and moves it into the executables
// folder. Neither step ever replaces a file. "Do it" has checked the name,
// but a step can still be refused (a full disk, a name taken meanwhile, a
// folder gone); the import then ends there, and its copy goes with it, so no
// unlisted file stays behind in the drive folder.
//
// However it ends (done, refused, failed or stopped by the user), the
// working state is emptied and the list refilled from the folder, so that it
// shows what the import left there; a failure or a cancellation then goes on
// to where the event was delivered (unless the refill fails as well: its
// own failure is then the one the user reads).
void Window1::Mainthread()
{
    std::exception_ptr stopped;
    try {
        renameAndMoveCopy();
    } catch (...) {
        stopped = std::current_exception();
    }
    exename.clear();
    filecopy.clear();
    newname.clear();
    Checkforexes();
    if (stopped)
        std::rethrow_exception(stopped);
}

void Window1::renameAndMoveCopy()
{
    const Ref<FolderItem> drive = DriveFolder();
    const Ref<FolderItem> copy
        = Present(drive->Child(filecopy), "the copy " + QuotedName(filecopy) + " in the drive folder");
    if (!copy->Exists()) {
        MsgBox("Error when applying new name");
        return;
    }

    // The copy's name on disk: filecopy until the rename, newname after.
    const auto current = [this] { return newname.empty() ? filecopy : newname; };
    try {
        const std::string fileName = exename + ".exe";
        if (SameEntry(drive, fileName, filecopy)) {
            // The new name finds the copy already: it is its own name, or the
            // drive folder ignores letter case, where a rename that never
            // replaces would refuse a new case. The move gives the executable
            // the name as typed.
            newname = fileName;
        } else {
            copy->setName(fileName);
            newname = copy->Name();
        }
        const Ref<FolderItem> renamed
            = Present(drive->Child(newname), "the renamed copy " + QuotedName(newname) + " in the drive folder");
        renamed->MoveFileTo(ExecutablesFolder());
    } catch (const CancelledException&) {
        // The user stopped a long move: the copy goes without a word.
        DiscardCopy(current());
        throw;
    } catch (const RuntimeException& failure) {
        std::string message = FailureMessage(failure) + " Nothing was imported.";
        if (const std::string stays = DiscardCopy(current()); !stays.empty())
            message += " " + stays;
        MsgBox(message);
    } catch (...) {
        // Any other end (memory running out, say) takes the copy away too,
        // and is reported where it is caught.
        DiscardCopy(current());
        throw;
    }
}

// Only the copy this import made is named by filecopy, so no other entry of
// the drive folder is ever touched.
void Window1::abandonImportIfUnnamed()
{
    if (!m_awaitingName)
        return;
    m_awaitingName = false;
    const std::string copy = std::exchange(filecopy, std::string());
    if (const std::string stays = DiscardCopy(copy); !stays.empty())
        MsgBox(stays);
}

// "Do it": the typed text is the name, exactly as typed. It is checked
// before the window closes, so a name that cannot be used is refused with
// the reason and stays in the field to be corrected.
void wname::PushButton1_Action(PushButton&)
{
    const std::string text = Present(dataname(), "the name field")->Text();
    if (TextEquals(text, "") || TextEquals(text, " ")) {
        MsgBox("Please set a new name for the executable.");
        return;
    }
    const std::string ownCopy = Present(::Window1(), "the main window")->filecopy;
    if (const std::string refusal = NameRefusal(text, ExecutablesFolder(), DriveFolder(), ownCopy); !refusal.empty()) {
        MsgBox(refusal);
        return;
    }

    // The name is taken before the window closes, so that its Close event
    // leaves the copy to Mainthread.
    Present(::Window1(), "the main window")->takeName(text);
    Present(::wname(), "the naming window")->Close();
    Present(::Window1(), "the main window")->Mainthread();
}

// "Cancel": the window goes first, and its Close event takes the copy with
// it; the list keeps its rows.
void wname::PushButton2_Action(PushButton&)
{
    Present(::wname(), "the naming window")->Close();
    Present(::Window1(), "the main window")->selectSentinel();
}

// The naming window closes after an accepted "Do it" (the import no longer
// awaits a name then, and Mainthread finishes it), or else unfinished: by
// "Cancel", by its close box, or because the program quits. An unfinished
// import leaves no copy behind. The main window is looked up, never made:
// while quitting it may be gone already.
void wname::Event_Close()
{
    const Ref<class Window1> main = RuntimeCheckCast<class Window1>(GetImplicitWindow("Window1.Window1"));
    if (main)
        main->abandonImportIfUnnamed();
}
