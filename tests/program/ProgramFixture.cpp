/*
 * Builds a program bundle with a wrapper in a temporary folder, runs the program's start-up
 * without entering the event loop, and drives it with Qt events. SetUp writes the files and
 * installs two hooks: the running executable path, and a presenter that collects message-box
 * texts. startProgram initialises the runtime, runs Startup and fires the application's Open
 * event, and sets m_running, which stopProgram and TearDown consult. Helpers find the open windows
 * by their implicit-window names, simulate drag and drop with synchronous events, and poll the
 * file the launcher script appends to. TearDown stops a running program and restores both hooks.
 */
#include "program/ProgramFixture.h"

#include "app/Startup.h"
#include "framework/runtime/ClassRecord.h"
#include "framework/runtime/Runtime.h"
#include "framework/ui/Application.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Failure.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/RectControl.h"
#include "framework/ui/Window.h"
#include "windows/Window1.h"
#include "windows/wname.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// What the event loop does first when it starts: the application's Open
// event, delivered the way the framework delivers every event. The fixture
// stops there so that the test drives the program step by step.
void fireApplicationOpen()
{
    // When there is no application object, the event does nothing.
    DeliverEvent([] {
        if (const Ref<Application> app = GetAppObject())
            app->Event_Open();
    });
}

std::string launcherScript(const std::string& recordPath)
{
    // The script resolves its own folder, then reads ../info.plist from there, which is
    // Contents/info.plist. sed captures the name between "/exes/" and ".exe</string>"
    // case-insensitively, head keeps the first match, and >> appends one line per launch. With
    // defaultPlist() the line is "launched program.exe".
    return "#!/bin/sh\n"
           "# Records which executable the wrapper was asked to run.\n"
           "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
           "name=$(sed -n -E 's#.*<string>/exes/([^<]*\\.exe)</string>.*#\\1#Ip' \"$here/../info.plist\" | head -n 1)\n"
           "printf 'launched %s\\n' \"$name\" >> '"
        + recordPath + "'\n";
}

// Making folders that already exist is not an error, so callers may call this on every write.
void makeParents(const std::string& path) { fs::create_directories(fs::path(path).parent_path()); }

} // namespace

// The shared_ptr lets the presenter lambda hold its own reference to the vector. Collected texts
// stay reachable however long the presenter is kept.
ProgramTest::ProgramTest()
    : m_messages(std::make_shared<std::vector<std::string>>())
{
}

ProgramTest::~ProgramTest() = default;

// Names /exes/program.exe, so a launch with this plist records "program.exe".
std::string ProgramTest::defaultPlist()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>CFBundleExecutable</key>\n"
           "\t<string>launcher</string>\n"
           "\t<key>Program</key>\n"
           "\t<string>/exes/program.exe</string>\n"
           "</dict>\n"
           "</plist>\n";
}

// All locations derive from root(). For example, plistPath() is
// root()/Bindloz.app/Contents/Resources/Wrapper.app/Contents/info.plist.
std::string ProgramTest::bundlePath() const { return root() + "/Bindloz.app"; }
std::string ProgramTest::executablePath() const { return bundlePath() + "/Contents/MacOS/Bindloz"; }
std::string ProgramTest::resourcesPath() const { return bundlePath() + "/Contents/Resources"; }
std::string ProgramTest::fondoPath() const { return resourcesPath() + "/fondo.png"; }
std::string ProgramTest::wrapperPath() const { return resourcesPath() + "/Wrapper.app"; }
std::string ProgramTest::plistPath() const { return wrapperPath() + "/Contents/info.plist"; }
std::string ProgramTest::launcherPath() const { return wrapperPath() + "/Contents/MacOS/launcher"; }
std::string ProgramTest::drivePath() const { return wrapperPath() + "/Contents/Resources/drive_c"; }
std::string ProgramTest::exesPath() const { return drivePath() + "/exes"; }
std::string ProgramTest::launchRecordPath() const { return root() + "/launch-record"; }

// Files come first, then the hooks. The previous presenter is saved so TearDown can put it back.
void ProgramTest::SetUp()
{
    addFile("Bindloz.app/Contents/MacOS/Bindloz", "");
    fs::create_directories(exesPath());
    writePlist(defaultPlist());
    makeParents(launcherPath());
    WriteFile(launcherPath(), launcherScript(launchRecordPath()));
    // Without the execute bit, the launcher could not be run through its #!/bin/sh line.
    chmod(launcherPath().c_str(), 0755);
    installFondo();

    RuntimeSetExecutablePath(executablePath());
    m_previousPresenter
        = SetMsgBoxPresenter([messages = m_messages](const std::string& text) { messages->push_back(text); });
}

// processEvents runs deferred deletions from the stop or the test before the hooks are restored.
// The empty path clears the fake executable.
void ProgramTest::TearDown()
{
    if (m_running)
        stopProgram();
    processEvents();
    SetMsgBoxPresenter(m_previousPresenter);
    RuntimeSetExecutablePath({});
}

std::string ProgramTest::writePlist(const std::string& text)
{
    makeParents(plistPath());
    WriteFile(plistPath(), text);
    return plistPath();
}

std::string ProgramTest::addExecutable(const std::string& name, const std::string& content)
{
    const std::string path = exesPath() + "/" + name;
    makeParents(path);
    WriteFile(path, content);
    return path;
}

std::string ProgramTest::addDriveFile(const std::string& name, const std::string& content)
{
    const std::string path = drivePath() + "/" + name;
    makeParents(path);
    WriteFile(path, content);
    return path;
}

std::string ProgramTest::addFile(const std::string& relativePath, const std::string& content)
{
    const std::string path = root() + "/" + relativePath;
    makeParents(path);
    WriteFile(path, content);
    return path;
}

std::string ProgramTest::addFolder(const std::string& relativePath)
{
    const std::string path = root() + "/" + relativePath;
    fs::create_directories(path);
    return path;
}

// When the source picture is missing, nothing is copied and the bundle has no fondo.png.
// Overwriting lets a test reinstall it after removeFondo().
void ProgramTest::installFondo()
{
    const fs::path source = fs::path(BINDLOZ_SOURCE_DIR) / "resources" / "fondo.png";
    if (!fs::exists(source))
        return;
    fs::create_directories(resourcesPath());
    fs::copy_file(source, fondoPath(), fs::copy_options::overwrite_existing);
}

void ProgramTest::removeFondo() { fs::remove(fondoPath()); }

// rfind(prefix, 0) == 0 is a starts-with test. With root "/tmp/r", "/tmp/r/a" passes, but
// "/tmp/rx" and "/tmp/r" itself fail because of the trailing slash. The ASSERT returns before
// anything is removed.
void ProgramTest::removeTree(const std::string& path)
{
    ASSERT_EQ(path.rfind(root() + "/", 0), 0u) << "only below the test's own folder: " << path;
    fs::remove_all(path);
}

// The error_code overload makes a missing or unreadable folder give an empty list instead of
// throwing.
std::vector<std::string> ProgramTest::folderNames(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// argc and argv are static so they outlive this call. m_running is set before RunMain so that
// TearDown stops a runtime that start-up has begun.
void ProgramTest::startProgram()
{
    static int argc = 1;
    static char name[] = "Bindloz";
    static char* argv[] = { name, nullptr };
    RuntimeInit(argc, argv);
    InitializeClassRecords();
    m_running = true;
    RunMain(&Startup, &fireApplicationOpen);
}

// Returns 0 without doing anything when no program runs. Quit is skipped when the runtime is
// already quitting, so it is not asked twice.
int ProgramTest::stopProgram()
{
    if (!m_running)
        return 0;
    if (!RuntimeIsQuitting())
        Quit(0);
    Finalize();
    const int status = RuntimeExit();
    m_running = false;
    processEvents();
    return status;
}

Ref<class Window1> ProgramTest::mainWindow() const
{
    return RuntimeCheckCast<class Window1>(GetImplicitWindow("Window1.Window1"));
}

Ref<class wname> ProgramTest::namingWindow() const
{
    return RuntimeCheckCast<class wname>(GetImplicitWindow("wname.wname"));
}

// Empty when the main window is not open; rows keep the list's order.
std::vector<std::string> ProgramTest::rows() const
{
    std::vector<std::string> texts;
    const Ref<class Window1> window = mainWindow();
    if (!window)
        return texts;
    const Ref<PopupMenu> list = window->selector();
    for (int32_t row = 0; row < list->ListCount(); ++row)
        texts.push_back(list->List(row));
    return texts;
}

std::string ProgramTest::selectedRow() const
{
    const Ref<class Window1> window = mainWindow();
    return window ? window->selector()->Text() : std::string();
}

// Picks the first row whose text matches exactly. When none matches, the test fails and nothing is
// selected.
void ProgramTest::select(const std::string& text)
{
    const Ref<class Window1> window = mainWindow();
    ASSERT_TRUE(window) << "no main window is open";
    const Ref<PopupMenu> list = window->selector();
    for (int32_t row = 0; row < list->ListCount(); ++row) {
        if (list->List(row) == text) {
            list->setListIndex(row);
            return;
        }
    }
    FAIL() << "the executable list has no row \"" << text << "\"";
}

void ProgramTest::click(const Ref<RectControl>& control)
{
    // A null control or widget ends the helper here instead of clicking.
    ASSERT_TRUE(control && control->widget()) << "no control to click";
    QTest::mouseClick(control->widget(), Qt::LeftButton);
    processEvents();
}

bool ProgramTest::drop(const std::vector<std::string>& paths)
{
    if (!dropWithoutTurningTheLoop(paths))
        return false;
    processEvents();
    return true;
}

// Every event is sent synchronously with sendEvent to the centre of BevelButton1's widget. A
// refusal at drag enter returns false before any drop. The result is whether the drop event was
// accepted.
bool ProgramTest::dropWithoutTurningTheLoop(const std::vector<std::string>& paths)
{
    const Ref<class Window1> window = mainWindow();
    if (!window)
        return false;
    QWidget* target = window->BevelButton1()->widget();
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);

    const QPoint at = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropEvent(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
}

// QCoreApplication::processEvents alone does not run deleteLater deletions, so they are sent
// explicitly. A window closed by a test is then gone before the test looks for it.
void ProgramTest::processEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string ProgramTest::launchRecord() const { return ReadFile(launchRecordPath()); }

// Rereads the whole file each round and counts its newlines. For lines = 1, the record "launched
// game.exe\n" returns at once. The 20 ms sleep and processEvents let the launched process and the
// program move on between reads, and the timeout ends the poll with whatever the file holds.
std::string ProgramTest::waitForLaunchRecord(int lines, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const std::string record = PathExists(launchRecordPath()) ? launchRecord() : std::string();
        if (std::count(record.begin(), record.end(), '\n') >= lines || timer.elapsed() >= timeoutMs)
            return record;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}
