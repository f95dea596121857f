/*
 * Checks how a FileType joins and leaves the registry that FileTypeMatches consults. Converting a
 * type to text registers it, and converting again does not register it a second time. Changing any
 * of its four fields, or destroying it, withdraws it. Matching goes by the file's last extension,
 * in any letter case. Each test first reads RegisteredFileTypeCount and compares against that
 * baseline, so the checks hold whatever the registry already holds.
 */
#include "framework/files/FileType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets all four fields, yet the type starts unregistered: registration waits for its first
// Operator_Convert.
std::unique_ptr<FileType> MakeType(const std::string& name, const std::string& extensions)
{
    auto type = std::make_unique<FileType>();
    type->setName(name);
    type->setExtensions(extensions);
    type->setMacType("EXE");
    type->setMacCreator("M$");
    return type;
}

TEST(FileType, RegistersOnceWhenConvertedToText)
{
    const int before = RegisteredFileTypeCount();
    auto type = MakeType("application/x-once", ".exe");
    EXPECT_FALSE(type->isRegistered());
    EXPECT_FALSE(FileTypeMatches("application/x-once", "game.exe"));

    EXPECT_EQ(type->Operator_Convert(), "application/x-once");
    // A second conversion must leave the count one above the baseline, not two.
    EXPECT_EQ(type->Operator_Convert(), "application/x-once");
    EXPECT_TRUE(type->isRegistered());
    EXPECT_EQ(RegisteredFileTypeCount(), before + 1);
    EXPECT_TRUE(FileTypeMatches("application/x-once", "game.exe"));

    // Destroying the type withdraws it, so the count returns to the baseline and the match fails
    // again.
    type.reset();
    EXPECT_EQ(RegisteredFileTypeCount(), before);
    EXPECT_FALSE(FileTypeMatches("application/x-once", "game.exe"));
}

TEST(FileType, SettingAnyFieldDropsTheRegistration)
{
    const int before = RegisteredFileTypeCount();
    auto type = MakeType("application/x-fields", ".exe");
    // Pointers to the four setters let one loop check each field in turn on the same type.
    void (FileType::*setters[])(const std::string&)
        = { &FileType::setName, &FileType::setExtensions, &FileType::setMacType, &FileType::setMacCreator };
    for (auto setter : setters) {
        // Re-registers at the top of every pass, since the setter in the previous pass dropped the
        // registration.
        type->Operator_Convert();
        ASSERT_EQ(RegisteredFileTypeCount(), before + 1);
        (type.get()->*setter)(".exe");
        EXPECT_FALSE(type->isRegistered());
        EXPECT_EQ(RegisteredFileTypeCount(), before);
        // Restores the name and the extensions, which the setter may have overwritten with ".exe",
        // so every pass registers under the same name.
        type->setName("application/x-fields");
        type->setExtensions(".exe");
    }
    // A changed extension counts from the next registration on.
    type->setExtensions(".com");
    type->Operator_Convert();
    EXPECT_TRUE(FileTypeMatches("application/x-fields", "tool.com"));
    EXPECT_FALSE(FileTypeMatches("application/x-fields", "tool.exe"));
}

TEST(FileType, MatchesByExtensionInAnyLetterCase)
{
    // The list ".exe; com" gives the second extension without a dot, and "tool.COM" below still
    // matches it.
    auto exe = MakeType("application/exe", ".exe; com");
    exe->Operator_Convert();
    // A non-ASCII extension: the cases expect "äPF" to match "Äpf" but "apf" not to, so letter
    // case is folded beyond ASCII while accents stay significant.
    auto accented = MakeType("application/x-accented", ".Äpf");
    accented->Operator_Convert();

    const struct {
        const char* type;
        const char* file;
        bool matches;
    } cases[] = {
        { "application/exe", "game.exe", true },
        { "application/exe", "GAME.EXE", true },
        { "application/exe", "Game.ExE", true },
        { "application/exe", "tool.COM", true },
        { "application/exe", ".exe", true },
        { "APPLICATION/EXE", "game.exe", true },
        { "application/exe", "ÜBUNG.exe", true },
        { "application/exe", "game.exe.txt", false },
        { "application/exe", "gameexe", false },
        { "application/exe", "exe", false },
        { "application/exe", "game.ex", false },
        { "application/exe", "", false },
        { "application/other", "game.exe", false },
        { "", "game.exe", false },
        { "application/x-accented", "apfel.äPF", true },
        { "application/x-accented", "apfel.apf", false },
    };
    // Only the last extension counts ("game.exe.txt" fails), it must follow a dot ("exe" and
    // "gameexe" fail), a bare ".exe" counts, and the type name is compared in any case too.
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeMatches(c.type, c.file), c.matches) << c.type << " / " << c.file;
}

} // namespace
