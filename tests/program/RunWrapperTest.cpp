/*
 * End-to-end tests of the main window's button that pressRun clicks. With an executable chosen,
 * the program reads the wrapper's property list, rewrites its executable element, writes the text
 * back, keeps it in `plistcode` and starts the launcher, whose output the fixture collects as a
 * launch record. Each test checks four things against one another: the messages shown, the list's
 * bytes and modification time, `plistcode`, and that record. Refused or failed runs must leave the
 * list untouched and start nothing.
 */
#include "program/ProgramFixture.h"

#include "framework/ui/BevelButton.h"
#include "windows/Window1.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// The message expected when the list holds no element to rewrite.
const std::string NoMatch = "Error setting the app\u00b4s executable information!";

// stat's result is ignored; if the call fails, `st` stays zero-filled and the time reads as zero.
struct timespec ModificationTime(const std::string& path)
{
    struct stat st { };
    stat(path.c_str(), &st);
    return st.st_mtim;
}

// Both fields are compared, so a write within the same second still shows up as a change.
bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A list with two `<string>` elements: the launcher's, which is not under /exes/ and must stay as
// it is, and the Program element naming `name`.
std::string Plist(const std::string& name)
{
    return "<plist>\n<dict>\n\t<key>CFBundleExecutable</key>\n\t<string>launcher</string>\n"
           "\t<key>Program</key>\n\t<string>/exes/"
        + name + "</string>\n</dict>\n</plist>";
}

class RunTest : public ProgramTest {
protected:
    // Clicks BevelButton2, the button every test here presses to start a run.
    void pressRun() { click(mainWindow()->BevelButton2()); }
    // Nothing must start: give a wrongly started launcher a moment to write.
    std::string launchRecordAfterAWhile() const { return waitForLaunchRecord(1, 300); }

    // Removes `path` after the list is filled: the run stops with one
    // message, before anything is written or opened.
    void expectRunStopsBeforeWriting(const std::string& path)
    {
        // The executable is added and the program started before `path` is removed, so the list
        // still offers the executable.
        addExecutable("game.exe");
        startProgram();
        select("game.exe");
        // A marker value: if it is still there afterwards, `plistcode` was never replaced.
        mainWindow()->plistcode = "earlier text";
        removeTree(path);

        pressRun();

        // Only the count is checked; the wording differs with the path that was removed.
        EXPECT_EQ(messages().size(), 1u);
        EXPECT_FALSE(PathExists(plistPath()));
        EXPECT_EQ(mainWindow()->plistcode, "earlier text");
        EXPECT_EQ(launchRecordAfterAWhile(), "");
    }
};

// Right after start the sentinel row is selected, so the run only asks for a choice.
TEST_F(RunTest, SentinelRowOnlyAsksForAnExecutable)
{
    addExecutable("game.exe");
    startProgram();
    // Taken before the click, so that any rewrite shows up as a changed time even when the bytes
    // are equal.
    const timespec before = ModificationTime(plistPath());

    pressRun();

    EXPECT_EQ(messages(), std::vector<std::string> { "Select executable!" });
    EXPECT_EQ(ReadFile(plistPath()), defaultPlist());
    EXPECT_TRUE(SameTime(ModificationTime(plistPath()), before));
    EXPECT_EQ(mainWindow()->plistcode, "");
    EXPECT_EQ(launchRecordAfterAWhile(), "");
}

TEST_F(RunTest, RewritesTheElementWritesBackAndOpensTheWrapper)
{
    addExecutable("a.exe");
    addExecutable("game.exe");
    startProgram();
    select("game.exe");
    // Kept so the test can show the run neither refills the list nor changes its order.
    const std::vector<std::string> rowsBefore = rows();

    pressRun();

    std::string expected = defaultPlist();
    // The default list names program.exe; only its first occurrence becomes the chosen name.
    expected.replace(expected.find("program.exe"), std::string("program.exe").size(), "game.exe");
    EXPECT_EQ(messages(), std::vector<std::string> {});
    EXPECT_EQ(ReadFile(plistPath()), expected);
    EXPECT_EQ(mainWindow()->plistcode, expected);
    // The launcher reports the executable as the list names it.
    EXPECT_EQ(waitForLaunchRecord(), "launched game.exe\n");
    // "Run!" refills nothing and keeps the choice.
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(selectedRow(), "game.exe");
}

TEST_F(RunTest, KeepsLineEndsAndTheMissingFinalLineEnd)
{
    // CRLF line ends and no line end after `</plist>`; both must survive the rewrite.
    const std::string before = "<plist>\r\n<string>launcher</string>\r\n<string>/exes/old.exe</string>\r\n</plist>";
    writePlist(before);
    addExecutable("new.exe");
    startProgram();
    select("new.exe");

    pressRun();

    EXPECT_EQ(
        ReadFile(plistPath()), "<plist>\r\n<string>launcher</string>\r\n<string>/exes/new.exe</string>\r\n</plist>");
    EXPECT_EQ(waitForLaunchRecord(), "launched new.exe\n");
}

// A name that XML text cannot hold is refused before the list is read: the
// list keeps every byte and its time, the wrapper is not started, and the
// message names the executable, with its odd bytes made visible, and what in
// it the list cannot hold.
TEST_F(RunTest, NamesThatAPropertyListCannotHoldAreRefused)
{
    // The two kinds of obstacle the refusal message can name, besides a single named character.
    const std::string control = "a control character (shown as a \\ escape)";
    const std::string notText = "bytes that are not text (shown as \\x escapes)";
    // A long name is shown shortened in its middle; the character that
    // gives offence is still named.
    const std::string longName = std::string(100, 'x') + "\xEF\xBF\xBF" + std::string(100, 'y') + ".exe";
    // Each refused name, its form in the message and what the message blames. Tab and newline get
    // a short backslash escape, while form feed and the others get \x and two upper-case hex
    // digits.
    const struct {
        std::string name;
        std::string shown;
        std::string obstacle;
    } cases[] = {
        { "c\x01z.exe", "c\\x01z.exe", control },
        { "form\ffeed.exe", "form\\x0Cfeed.exe", control },
        { "tab\there.exe", "tab\\there.exe", control },
        { "two\nlines.exe", "two\\nlines.exe", control },
        { "del\x7F.exe", "del\\x7F.exe", control },
        { "latin1 caf\xE9.exe", "latin1 caf\\xE9.exe", notText },
        { "cut \xC3.exe", "cut \\xC3.exe", notText },
        { "surrogate \xED\xA0\x80.exe", "surrogate \\xED\\xA0\\x80.exe", notText },
        { "not a character \xEF\xBF\xBE.exe", "not a character \\u{FFFE}.exe", "the character U+FFFE" },
        { longName, std::string(49, 'x') + "\u2026" + std::string(46, 'y') + ".exe", "the character U+FFFF" },
    };
    // Every name is added before start, so one filling of the list offers them all.
    for (const auto& c : cases)
        addExecutable(c.name);
    // Several multi-byte characters, the replacement character among them, all of which must be
    // accepted.
    const std::string welcome = "caf\xC3\xA9 \xE2\x80\x94 \xEF\xBF\xBD ok.exe";
    addExecutable(welcome);
    startProgram();
    // Taken once: every refused case must leave exactly these bytes and this time.
    const std::string before = ReadFile(plistPath());
    const timespec modified = ModificationTime(plistPath());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Cleared for each case, so each case must produce exactly one message.
        clearMessages();
        mainWindow()->plistcode = "earlier text";
        select(c.name);

        pressRun();

        EXPECT_EQ(messages(),
            std::vector<std::string> { "The name of the executable \u201C" + c.shown + "\u201D holds " + c.obstacle
                + ", which the wrapper's property list cannot hold. The property list was left as it was and the "
                  "wrapper was not started. Rename the file so that its name holds only printable characters." });
        EXPECT_EQ(ReadFile(plistPath()), before);
        EXPECT_TRUE(SameTime(ModificationTime(plistPath()), modified));
        EXPECT_EQ(mainWindow()->plistcode, "earlier text");
    }
    // Checked once after all the cases, since any launch would leave a record.
    EXPECT_EQ(launchRecordAfterAWhile(), "");

    // Any other character is welcome, however far from ASCII, the
    // replacement character U+FFFD included.
    clearMessages();
    select(welcome);
    pressRun();
    EXPECT_EQ(messages(), std::vector<std::string> {});
    EXPECT_EQ(waitForLaunchRecord(), "launched " + welcome + "\n");
}

TEST_F(RunTest, NamesWithReplacementSyntaxAndMarkupStandLiterally)
{
    writePlist(Plist("old.exe"));
    // `&` and `<>` must be escaped in the list, while `$1` and `\1` must not act as replacement
    // syntax.
    addExecutable("R&D $1 \\1 <v2>.exe");
    startProgram();
    select("R&D $1 \\1 <v2>.exe");

    pressRun();

    EXPECT_EQ(ReadFile(plistPath()), Plist("R&amp;D $1 \\1 &lt;v2&gt;.exe"));
    EXPECT_EQ(messages(), std::vector<std::string> {});
    // The launcher reports the name as the list holds it, escaped form included.
    EXPECT_EQ(waitForLaunchRecord(), "launched R&amp;D $1 \\1 &lt;v2&gt;.exe\n");
}

TEST_F(RunTest, WithoutAnElementSaysSoWritesTheSameTextAndStillOpensTheWrapper)
{
    // The only /exes/ element names no .exe, so nothing matches.
    const std::string text = "<plist>\n<string>launcher</string>\n<string>/exes/readme.txt</string>\n</plist>\n";
    writePlist(text);
    addExecutable("game.exe");
    startProgram();
    select("game.exe");

    pressRun();

    EXPECT_EQ(messages(), std::vector<std::string> { NoMatch });
    EXPECT_EQ(ReadFile(plistPath()), text);
    EXPECT_EQ(mainWindow()->plistcode, text);
    // The wrapper is still started, and its launcher reports an empty name.
    EXPECT_EQ(waitForLaunchRecord(), "launched \n");
}

TEST_F(RunTest, PropertyListThatCannotBeWrittenStaysAndTheWrapperIsNotOpened)
{
    addExecutable("game.exe");
    startProgram();
    select("game.exe");
    // No write bit at all: refused also to root, whom the kernel would let write.
    ASSERT_EQ(chmod(plistPath().c_str(), 0444), 0);

    pressRun();

    EXPECT_EQ(ReadFile(plistPath()), defaultPlist());
    EXPECT_EQ(messages().size(), 1u);
    // `plistcode` already holds the rewritten text, so the rewrite happens before the failed
    // write.
    EXPECT_NE(mainWindow()->plistcode.find("<string>/exes/game.exe</string>"), std::string::npos);
    EXPECT_EQ(launchRecordAfterAWhile(), "");
    // No temporary file is left beside the property list.
    EXPECT_EQ(
        folderNames(wrapperPath() + "/Contents"), (std::vector<std::string> { "MacOS", "Resources", "info.plist" }));
}

// The list is already rewritten when the launcher fails; the message blames
// the launcher's missing interpreter, not the wrapper.
TEST_F(RunTest, LauncherWhoseInterpreterIsMissingIsNamed)
{
    addExecutable("game.exe");
    startProgram();
    select("game.exe");
    // A script whose interpreter path does not exist.
    WriteFile(launcherPath(), "#!/nonexistent/sh\n");
    // Made executable, so starting it fails on the missing interpreter and not on permissions.
    ASSERT_EQ(chmod(launcherPath().c_str(), 0755), 0);

    pressRun();

    EXPECT_EQ(messages(),
        std::vector<std::string> { "\u201C" + launcherPath()
            + "\u201D cannot start: its interpreter \u201C/nonexistent/sh\u201D is missing." });
    // The list was written before the launcher failed.
    EXPECT_NE(ReadFile(plistPath()).find("<string>/exes/game.exe</string>"), std::string::npos);
}

TEST_F(RunTest, MissingWrapperWritesAndOpensNothing) { expectRunStopsBeforeWriting(wrapperPath()); }

TEST_F(RunTest, MissingPropertyListWritesAndOpensNothing) { expectRunStopsBeforeWriting(plistPath()); }

TEST_F(RunTest, ExecutableRemovedSinceTheRefillIsStillNamed)
{
    const std::string path = addExecutable("gone.exe");
    startProgram();
    select("gone.exe");
    // Removed after the list was filled, so the row is still there to select.
    removeTree(path);

    pressRun();

    EXPECT_EQ(ReadFile(plistPath()).find("<string>/exes/gone.exe</string>") != std::string::npos, true);
    EXPECT_EQ(waitForLaunchRecord(), "launched gone.exe\n");
}

TEST_F(RunTest, SecondClickRewritesWhatTheFirstWrote)
{
    addExecutable("a.exe");
    addExecutable("b.exe");
    startProgram();

    select("a.exe");
    pressRun();
    // Waiting for the first record before the second click fixes the order of the two records.
    EXPECT_EQ(waitForLaunchRecord(1), "launched a.exe\n");
    select("b.exe");
    pressRun();

    EXPECT_EQ(waitForLaunchRecord(2), "launched a.exe\nlaunched b.exe\n");
    // The second run rewrote the element that the first run wrote, so a.exe appears nowhere in the
    // list.
    EXPECT_EQ(ReadFile(plistPath()).find("a.exe"), std::string::npos);
    EXPECT_EQ(messages(), std::vector<std::string> {});
}

} // namespace
