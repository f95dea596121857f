#include "framework/files/FolderItem.h"
#include "framework/files/TextStreams.h"
#include "framework/runtime/Exceptions.h"
#include "framework/text/Text.h"
#include "framework/ui/MsgBox.h"
#include "windows/Window1.h"
#include "wrapper/ExecutableNames.h"
#include "wrapper/PropertyListRewrite.h"
#include "wrapper/WrapperLocations.h"

#include <optional>
#include <string>
#include <utility>

// "Run!": point the wrapper's property list at the selected executable and
// open the wrapper. Each location is walked afresh, so a wrapper replaced
// while the program runs is the one that gets rewritten and opened.
void Window1::BevelButton2_Action(BevelButton&)
{
    if (sentinelSelected()) {
        MsgBox("Select executable!");
        return;
    }

    // The name goes into the property list as XML text, which cannot hold
    // every character (and the program keeps control characters out of it
    // too). Such a name is refused before the list is read, so the list
    // stays as it was and the wrapper is not started on an element it could
    // not read.
    const std::string name = selectedExecutable();
    if (const std::string obstacle = PropertyListObstacle(name); !obstacle.empty()) {
        MsgBox("The name of the executable " + QuotedName(name) + " holds " + obstacle
            + ", which the wrapper's property list cannot hold. The property list was left as it was and the "
              "wrapper was not started. Rename the file so that its name holds only printable characters.");
        return;
    }

    // The file is read whole and closed before anything is searched, so the
    // write-back below never meets an open reader of its own.
    {
        const Ref<FolderItem> plist = WrapperPropertyList();
        const Ref<TextInputStream> input = Present(
            plist->OpenAsTextFile(), "a readable wrapper property list at " + QuotedName(plist->NativePath()));
        plistcode = input->ReadAll();
        input->Close();
    }

    if (std::optional<std::string> rewritten = RewriteExecutableElements(plistcode, selectedExecutable()))
        plistcode = std::move(*rewritten);
    else
        MsgBox("Error setting the app\u00b4s executable information!");

    // The text goes back on both paths, through a stream that replaces the
    // file only once everything is written. A list that cannot be written
    // stops the run here: the wrapper would otherwise start on a stale name.
    {
        const Ref<FolderItem> plist = WrapperPropertyList();
        const Ref<TextOutputStream> output = plist->CreateTextFile();
        if (!output)
            throw IOException("The wrapper's property list " + QuotedName(plist->NativePath())
                + " cannot be written, so it was left as it was and the wrapper was not started.");
        output->Write(plistcode);
        output->Close();
    }

    WrapperBundle()->Launch(true);
}
