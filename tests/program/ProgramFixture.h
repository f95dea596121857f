#pragma once

#include "framework/runtime/Object.h"
#include "framework/ui/MsgBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class RectControl;
class Window1;
class wname;

// A whole program in a temporary folder, started the way main() starts it.
//
// SetUp builds a program bundle with a wrapper in its resources:
//
//   <root>/Bindloz.app/Contents/MacOS/Bindloz        an empty file standing for the executable
//   <root>/Bindloz.app/Contents/Resources/fondo.png  the backdrop (copied from resources/)
//   .../Resources/Wrapper.app/Contents/info.plist    defaultPlist()
//   .../Resources/Wrapper.app/Contents/MacOS/launcher
//   .../Resources/Wrapper.app/Contents/Resources/drive_c/exes/   empty
//
// The launcher, started when the wrapper is opened, appends one line
// "launched NAME" to launchRecordPath(), NAME being the text between
// "<string>/exes/" and "</string>" of the first element of the wrapper's
// info.plist that names an executable (…/NAME.exe) at that moment, so
// "game.exe"; NAME is empty when no element names one.
//
// The running executable is set to the fake one, and message boxes are
// collected in messages() instead of being shown. Tests change the bundle
// with the helpers below before or after startProgram(); TearDown stops the
// program (Quit, finalisation, RuntimeExit) and restores both hooks.
class ProgramTest : public ::testing::Test {
protected:
    ProgramTest();
    ~ProgramTest() override;

    void SetUp() override;
    void TearDown() override;

    // The wrapper's property list as SetUp writes it.
    static std::string defaultPlist();

    // Locations.
    const std::string& root() const { return m_root.path(); }
    std::string bundlePath() const;
    std::string executablePath() const;
    std::string resourcesPath() const;
    std::string fondoPath() const;
    std::string wrapperPath() const;
    std::string plistPath() const;
    std::string launcherPath() const;
    std::string drivePath() const;
    std::string exesPath() const;
    std::string launchRecordPath() const;

    // Bundle contents. Each returns the path it made. Parent folders are made
    // as needed; an existing file is overwritten (fixtures only).
    std::string writePlist(const std::string& text);
    std::string addExecutable(const std::string& name, const std::string& content = "MZ fixture");
    std::string addDriveFile(const std::string& name, const std::string& content = "MZ fixture");
    // Any file or folder below root(), e.g. a file to drop from outside.
    std::string addFile(const std::string& relativePath, const std::string& content = "MZ fixture");
    std::string addFolder(const std::string& relativePath);
    void installFondo();
    void removeFondo();
    // Removes a folder below root() with everything in it.
    void removeTree(const std::string& path);
    // The names in a folder, sorted (for comparisons that ignore order).
    static std::vector<std::string> folderNames(const std::string& path);

    // Runs start-up as main() does, with the application's Open event fired
    // as the event loop would fire it, but without entering the loop.
    void startProgram();
    // Quit(0) when not quitting yet, Finalize(), RuntimeExit(). TearDown
    // calls it when the test has not. Returns RuntimeExit's result.
    int stopProgram();
    bool programRunning() const { return m_running; }

    // Texts of the message boxes shown so far, oldest first.
    const std::vector<std::string>& messages() const { return *m_messages; }
    void clearMessages() { m_messages->clear(); }

    // The open windows (none when not open); no window is made.
    Ref<Window1> mainWindow() const;
    Ref<wname> namingWindow() const;

    // The executable list of the open main window.
    std::vector<std::string> rows() const;
    std::string selectedRow() const;
    // Selects the row with exactly that text, as the user would choose it.
    void select(const std::string& text);

    // A left click on the control's widget.
    void click(const Ref<RectControl>& control);
    // Drags local files onto the main window's drop target and drops them:
    // drag enter, drag move, drop. Returns whether the drop target accepted
    // the drag (when it refuses at drag enter, nothing is dropped).
    bool drop(const std::vector<std::string>& paths);
    // The same without giving the event loop a turn: the drop is accepted,
    // and DropObject waits for the loop's next turn.
    bool dropWithoutTurningTheLoop(const std::vector<std::string>& paths);
    // Lets queued Qt events run, deferred deletions included.
    static void processEvents();

    // The launch record once it holds at least `lines` lines, or what it
    // holds after `timeoutMs` (bounded poll).
    std::string waitForLaunchRecord(int lines = 1, int timeoutMs = 10000) const;
    std::string launchRecord() const;

private:
    TempDir m_root;
    std::shared_ptr<std::vector<std::string>> m_messages;
    MsgBoxPresenter m_previousPresenter;
    bool m_running = false;
};
