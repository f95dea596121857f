#pragma once

#include "framework/runtime/Object.h"

#include <exception>

class FolderItem;
class MenuBar;

// The application object. The program registers exactly one; the framework
// fires the application's events on it (only Open is used here) and keeps
// it until exit.
class Application : public Object {
public:
    Application() = default;

    static const ClassRecord& Lookup();

    // The running executable (RuntimeExecutablePath()).
    Ref<FolderItem> ExecutableFile() const;

    Ref<::MenuBar> MenuBar() const { return m_menuBar; }
    void setMenuBar(Ref<::MenuBar> menuBar);

    // The application's Open event: fired once, when the event loop starts.
    virtual void Event_Open() { }

private:
    Ref<::MenuBar> m_menuBar;
};

// Readies the runtime: makes the QApplication (or adopts the one that
// exists, as in tests), installs the file-copy waiter (CopyProgress.h) and
// lets SIGTERM, SIGINT and SIGHUP quit as Quit(0) does (QuitSignals.h).
// Nothing of the program runs before it.
void RuntimeInit(int& argc, char** argv);

// Starts the framework and runs `startup` once.
void RunFrameworkInitialization(void (*startup)());
void RuntimeInitExternalClasses();
void InitPluginEntrypoints();

void RuntimeRegisterAppObject(const Ref<Application>& app);
Ref<Application> GetAppObject();

// The event loop. Fires the application's Open event, then delivers events
// until Quit; returns at once when Quit was called before it.
void RuntimeRun();

// The framework's handling of a failure that escaped start-up or the loop:
// one clear message box; the caller then finalises and exits with status 1.
// A cancellation shows no message, and after Quit keeps Quit's code; so
// does a quit that comes while the message is open.
void UnhandledException(const std::exception& failure);

// Cancels every file copy that runs (its caller raises CancelledException),
// closes every open window (each Close event runs once), hides whatever else
// is on screen (a message box, whose loop ends with it, a copy's progress
// window) and ends the event loop. Safe to call again while quitting. `code`
// becomes the exit status.
void Quit(int code = 0);
bool RuntimeIsQuitting();

// Releases the framework's own module-level objects: the open windows and
// the implicit windows. Finalisation calls it before the program releases
// its own; RuntimeExit calls it again (it is idempotent).
void RuntimeReleaseModuleObjects();

// Releases what is left (the application object), resets the runtime so that
// another run can start in the same process (tests), and yields the exit status: the code
// given to Quit, or 1 after UnhandledException.
int RuntimeExit();
