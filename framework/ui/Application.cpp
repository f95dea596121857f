#include "framework/ui/Application.h"

#include "framework/files/FileCopy.h"
#include "framework/files/FileType.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/CopyProgress.h"
#include "framework/ui/DragItem.h"
#include "framework/ui/Failure.h"
#include "framework/ui/ImageWell.h"
#include "framework/ui/Label.h"
#include "framework/ui/MenuItem.h"
#include "framework/ui/MsgBox.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/QuitSignals.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Ui_p.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// The runtime's module-level state. RuntimeExit resets it, so that a test
// program can run the program's start and end more than once.
struct RuntimeState {
    Ref<Application> app;
    QApplication* ownedApplication = nullptr;
    bool quitCalled = false;
    bool inEventLoop = false;
    bool quitting = false;
    bool unhandled = false;
    int exitCode = 0;
};

RuntimeState& state()
{
    static RuntimeState s;
    return s;
}

void deleteDeferredWidgets()
{
    // Closed windows hand their widgets to deleteLater; outside the loop
    // nothing else would delete them.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

const ClassRecord& Application::Lookup() { return RuntimeClassRecordFor<Application>("Application", Object::Lookup()); }

Ref<FolderItem> Application::ExecutableFile() const { return FolderItem::FromPath(RuntimeExecutablePath()); }

void Application::setMenuBar(Ref<::MenuBar> menuBar)
{
    // Linux shows menus in the windows, so the application only keeps it.
    m_menuBar = std::move(menuBar);
}

void RuntimeInit(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        state().ownedApplication = new QApplication(argc, argv);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A core-only application cannot show windows; nothing can mend that here.
        qFatal("The program needs a widget application, but a core application exists already.");
    }
    // The program ends through Quit (closing the main window calls it), not
    // when Qt sees the last window go.
    QApplication::setQuitOnLastWindowClosed(false);
    ui_detail::installMenuShortcutCarrier();
    // File copies run off this thread while the loop goes on, with a
    // progress window when they last.
    SetFileCopyWaiter(&copy_progress::waitWithEventLoop);
    // The end of a session, Ctrl+C and a closed terminal quit as Quit does.
    ui_detail::installQuitSignals();
}

void RunFrameworkInitialization(void (*startup)())
{
    // Failures of start-up pass on to the caller, whose catch-all hands them
    // to UnhandledException.
    if (startup)
        startup();
}

void RuntimeInitExternalClasses()
{
    Object::Lookup();
    Application::Lookup();
    Window::Lookup();
    RectControl::Lookup();
    MenuItem::Lookup();
    MenuBar::Lookup();
    QuitMenuItem::Lookup();
    FileType::Lookup();
}

void InitPluginEntrypoints()
{
    BevelButton::Lookup();
    ImageWell::Lookup();
    PopupMenu::Lookup();
    PushButton::Lookup();
    TextField::Lookup();
    Label::Lookup();
}

void RuntimeRegisterAppObject(const Ref<Application>& app) { state().app = app; }

Ref<Application> GetAppObject() { return state().app; }

void RuntimeRun()
{
    if (state().quitCalled)
        return;
    if (const Ref<Application> app = state().app)
        DeliverEvent([&] { app->Event_Open(); });
    // The Open event may have quit already; exec would then wait forever,
    // since Qt forgets an exit asked for while no loop runs.
    if (state().quitCalled || !QCoreApplication::instance())
        return;
    state().inEventLoop = true;
    QApplication::exec();
    state().inEventLoop = false;
}

void UnhandledException(const std::exception& failure)
{
    // A cancellation is what the user asked for: no message, and after Quit
    // the process ends with Quit's code.
    if (dynamic_cast<const CancelledException*>(&failure)) {
        if (!state().quitCalled)
            state().unhandled = true;
        return;
    }
    const bool quitBefore = state().quitCalled;
    ReportFailure(failure);
    // The program was told to quit while the message was open (the session
    // ended, Ctrl+C): the user did not see it out, and the quit stands, with
    // its code, as it would from any other loop.
    if (quitBefore || !state().quitCalled)
        state().unhandled = true;
}

void Quit(int code)
{
    RuntimeState& s = state();
    if (s.quitting)
        return;
    s.quitting = true;
    s.quitCalled = true;
    s.exitCode = code;
    // A copy that runs now stops and leaves nothing behind; the handler that
    // waits for it ends with the cancellation, without a message.
    CancelFileCopies();
    // Newest first, so that a window that belongs to another closes before it.
    std::vector<Ref<Window>> windows = OpenWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->Close();
    // Nothing else of the program stays on screen either: a message box (its
    // loop ends with it, also one shown before the main loop runs), a menu,
    // or a copy's progress window while its worker still waits for the
    // kernel, which may take long after the windows have gone.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Hiding one may take another with it (a menu and its submenu).
        std::vector<QPointer<QWidget>> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible())
                shown.emplace_back(top);
        }
        for (const QPointer<QWidget>& top : shown) {
            if (top)
                top->hide();
        }
    }
    // Ends the event loop, and with it every loop nested in it. Without a
    // running loop (a test driving the program step by step) there is none
    // to end, and Qt would keep the request and end the next nested loop
    // (a copy's wait, a message box) the moment it starts.
    if (s.inEventLoop)
        QCoreApplication::exit(code);
}

bool RuntimeIsQuitting() { return state().quitting; }

bool ui_detail::quitRequested() { return state().quitCalled; }

void RuntimeReleaseModuleObjects() { ui_detail::releaseOpenWindows(); }

int RuntimeExit()
{
    ui_detail::removeQuitSignals();
    RuntimeReleaseModuleObjects();
    SetFileCopyWaiter({});
    // A module that fails to let go of what it holds is told about, but the
    // runtime still ends.
    DeliverEvent([] { RuntimeRunExitHooks(); });
    RuntimeState& s = state();
    s.app.reset();
    deleteDeferredWidgets();
    const int status = s.unhandled ? 1 : s.exitCode;
    if (s.ownedApplication) {
        delete s.ownedApplication;
        s.ownedApplication = nullptr;
    }
    s = RuntimeState {};
    return status;
}
