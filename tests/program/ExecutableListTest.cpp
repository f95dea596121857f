#include "program/ProgramFixture.h"

#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/PopupMenu.h"
#include "windows/Window1.h"

#include <QComboBox>
#include <QCoreApplication>

#include <dirent.h>

#include <algorithm>
#include <ostream>
#include <set>

namespace {

struct Entry {
    std::string name;
    bool folder = false;
};

struct ListCase {
    const char* title;
    std::vector<Entry> entries;
    std::set<std::string> listed;
};

// Names the case by its title in test listings rather than by its bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.title; }

// The entries of a folder in the order the file system yields them.
std::vector<std::string> readdirOrder(const std::string& path)
{
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

const ListCase ListCases[] = {
    { "empty folder", {}, {} },
    { "executables among other files", { { "a.exe" }, { "notes.txt" }, { "b.exe" } }, { "a.exe", "b.exe" } },
    { "only the last four characters count",
        { { "setup.exe.bak" }, { ".exe" }, { "exe" }, { "x.exe", true }, { "GAME.EXE" }, { "readme" } },
        { ".exe", "x.exe", "GAME.EXE" } },
};

} // namespace

class ExecutableListTest : public ProgramTest, public ::testing::WithParamInterface<ListCase> { };

TEST_P(ExecutableListTest, ListsTheExecutablesInFolderOrderAfterTheSentinel)
{
    for (const Entry& entry : GetParam().entries) {
        if (entry.folder)
            addFolder("Bindloz.app/Contents/Resources/Wrapper.app/Contents/Resources/drive_c/exes/" + entry.name);
        else
            addExecutable(entry.name);
    }
    std::vector<std::string> expected { SelectExecutableRow };
    for (const std::string& name : readdirOrder(exesPath()))
        if (GetParam().listed.count(name))
            expected.push_back(name);
    ASSERT_EQ(expected.size(), GetParam().listed.size() + 1);

    startProgram();
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(selectedRow(), SelectExecutableRow);
    EXPECT_TRUE(mainWindow()->sentinelSelected());

    // A refill rebuilds the rows from nothing and always ends on the
    // sentinel, also when an executable was chosen before.
    for (int refill = 0; refill < 2; ++refill) {
        if (expected.size() > 1)
            select(expected.back());
        mainWindow()->Checkforexes();
        EXPECT_EQ(rows(), expected);
        EXPECT_EQ(selectedRow(), SelectExecutableRow);
    }
    EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, ExecutableListTest, ::testing::ValuesIn(ListCases), [](const auto& p) {
    std::string name = p.param.title;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST_F(ProgramTest, SelectedExecutableAndSentinelTestFollowTheChosenRow)
{
    addExecutable("game.exe");
    startProgram();
    select("game.exe");
    EXPECT_EQ(mainWindow()->selectedExecutable(), "game.exe");
    EXPECT_FALSE(mainWindow()->sentinelSelected());
    mainWindow()->selectSentinel();
    EXPECT_TRUE(mainWindow()->sentinelSelected());
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(ProgramTest, RefillSeesTheFolderAsItIsNow)
{
    addExecutable("old.exe");
    startProgram();
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "old.exe" }));

    // Nothing of an earlier walk is reused: a replaced wrapper is seen.
    removeTree(wrapperPath());
    addExecutable("new.exe");
    mainWindow()->Checkforexes();
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "new.exe" }));
}

// Names that differ only by characters that draw nothing, only in the middle
// of a long name, or by a typed backslash sequence against the byte it
// spells: each reads differently in the list as the user sees it, and the row
// the user picks there is the file that "Run!" names and "Delete" removes,
// by its own bytes, never by what the row shows.
TEST_F(ProgramTest, RowsOfDifferentNamesReadDifferentlyAndActOnTheRealName)
{
    const std::string longName = std::string(60, 'A') + "-version-1-" + std::string(60, 'Z') + ".exe";
    const std::vector<std::string> names
        = { "game.exe", "game\u200B.exe", "game\u202E\u202C.exe", "ga\u200Eme.exe", "gam\u2060e.exe", longName,
              std::string(60, 'A') + "-version-2-" + std::string(60, 'Z') + ".exe", "\\xE9.exe", "\xE9.exe" };
    for (const std::string& name : names)
        addExecutable(name);
    startProgram();

    auto* combo = qobject_cast<QComboBox*>(mainWindow()->selector()->widget());
    ASSERT_NE(combo, nullptr);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(combo->count(), int(names.size()) + 1);
    std::set<QString> shown;
    for (int row = 0; row < combo->count(); ++row)
        shown.insert(combo->itemText(row));
    EXPECT_EQ(shown.size(), names.size() + 1);
    EXPECT_EQ(shown.count(QString::fromStdString(longName)), 1u);
    EXPECT_EQ(shown.count(QStringLiteral("game\\u{200B}.exe")), 1u);

    // The user picks the row that reads "game\u{200B}.exe".
    const int picked = combo->findText(QStringLiteral("game\\u{200B}.exe"));
    ASSERT_GT(picked, 0);
    combo->setCurrentIndex(picked);
    click(mainWindow()->BevelButton2());
    EXPECT_EQ(messages(), std::vector<std::string> {});
    EXPECT_EQ(waitForLaunchRecord(), "launched game\u200B.exe\n");

    combo->setCurrentIndex(combo->findText(QStringLiteral("\\\\xE9.exe")));
    click(mainWindow()->BevelButton3());
    std::vector<std::string> left = names;
    left.erase(left.begin() + 7);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(folderNames(exesPath()), left);
    EXPECT_EQ(messages(), std::vector<std::string> {});
}

// A wrapper without one of its folders: the window still opens, with the
// sentinel row alone, one message names the folder that is missing, and the
// program goes on running.
class MissingFolderTest : public ProgramTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(MissingFolderTest, StartUpShowsTheSentinelAloneAndOneMessageNamingTheFolder)
{
    addExecutable("game.exe");
    const std::string missing = std::string(GetParam()) == "Wrapper.app" ? wrapperPath()
        : std::string(GetParam()) == "drive_c"                           ? drivePath()
                                                                         : exesPath();
    removeTree(missing);

    startProgram();
    ASSERT_TRUE(mainWindow());
    EXPECT_TRUE(mainWindow()->isOpen());
    EXPECT_EQ(rows(), std::vector<std::string> { SelectExecutableRow });
    EXPECT_EQ(selectedRow(), SelectExecutableRow);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find(missing), std::string::npos) << messages()[0];
    EXPECT_FALSE(RuntimeIsQuitting());

    // Once the folder is back, the next refill lists it.
    addExecutable("game.exe");
    mainWindow()->Checkforexes();
    EXPECT_EQ(rows(), (std::vector<std::string> { SelectExecutableRow, "game.exe" }));
    EXPECT_EQ(messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Wrapper, MissingFolderTest, ::testing::Values("Wrapper.app", "drive_c", "exes"),
    [](const auto& p) { return std::string(p.param == std::string("Wrapper.app") ? "Wrapper_app" : p.param); });
