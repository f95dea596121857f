// A program that ends as Bindlo[z] does, with signals coming at every step of
// its way out: a main window whose Close event quits and a sheet open above
// it; SIGTERM from the running loop; then another signal during the Close
// events, after the loop, inside the runtime's exit, after it, and while the
// static objects are destroyed. Each of them must change nothing: it prints
// "ended" last and its status is 0. The signal tests run it as a process of
// its own, since what they check is how that process ends.

#include "framework/properties/PropertySet.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/Application.h"
#include "framework/ui/Window.h"

#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

class MainWindow : public Window {
public:
    static const ClassRecord& Lookup()
    {
        return RuntimeClassRecordFor<MainWindow>("MainWindow.MainWindow", Window::Lookup());
    }

protected:
    void Event_Close() override
    {
        raise(SIGHUP);
        Quit(0);
    }
};

Ref<Window> OpenWindow(const ClassRecord& record, const std::vector<PropertyEntry>& properties)
{
    const Ref<Window> window = RuntimeCheckCast<Window>(RuntimeNewObject(record));
    window->Constructor();
    SetProperties(*window, EncodePropertySet(properties));
    return window;
}

// The last thing the process does before it ends, after every other static
// object of the program has gone.
struct LastWords {
    ~LastWords()
    {
        raise(SIGTERM);
        static const char ended[] = "ended\n";
        [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, ended, sizeof ended - 1);
    }
} lastWords;

} // namespace

int main(int argc, char** argv)
{
    RuntimeInit(argc, argv);
    MainWindow::Lookup();
    const Ref<Window> mainWindow
        = OpenWindow(MainWindow::Lookup(), { { "Title", std::string("Main") }, { "Visible", true } });
    const Ref<Window> sheet = OpenWindow(
        Window::Lookup(), { { "Title", std::string("Sheet") }, { "Frame", int32_t(8) }, { "Visible", true } });

    QTimer::singleShot(0, [] { raise(SIGTERM); });
    // A signal that does not quit must not leave the test waiting.
    QTimer::singleShot(10000, [] { Quit(99); });
    RuntimeRun();

    raise(SIGINT);
    RuntimeReleaseModuleObjects();
    RuntimeAddExitHook([] {
        raise(SIGHUP);
        raise(SIGTERM);
    });
    const int status = RuntimeExit();
    raise(SIGHUP);
    return status;
}
