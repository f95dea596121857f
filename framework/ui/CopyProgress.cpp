#include "framework/ui/CopyProgress.h"

#include "framework/files/FileCopy.h"
#include "framework/text/Text.h"
#include "framework/ui/OwnerBlock.h"
#include "framework/ui/Ui_p.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using ui_detail::toQString;

namespace {

int activeWaits = 0;

QString quotedName(const std::string& name) { return toQString(QuotedName(name)); }

QString folderName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return toQString(ShownName(slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1)));
}

// "Copying “name” into folder" in at most `width` pixels: a name too long for
// the line loses its middle, so that its start, its end and where the copy
// goes stay readable. Only a folder name long enough to crowd the file's
// name out is shortened as well.
QString copyingLine(const QFontMetrics& metrics, const std::string& fileName, const std::string& folderPath, int width)
{
    const QString before = QStringLiteral("Copying \u201C");
    const QString into = QStringLiteral("\u201D into ");
    const QString name = toQString(ShownName(fileName));
    QString folder = folderName(folderPath);
    const int fixed = metrics.horizontalAdvance(before + into);
    if (metrics.horizontalAdvance(folder) > (width - fixed) / 2)
        folder = metrics.elidedText(folder, Qt::ElideMiddle, (width - fixed) / 2);
    const int room = width - fixed - metrics.horizontalAdvance(folder);
    return before + metrics.elidedText(name, Qt::ElideMiddle, room) + into + folder;
}

QString timeLeftText(double seconds)
{
    if (seconds < 1)
        return QStringLiteral("less than a second left");
    if (seconds < 60) {
        const int n = int(std::ceil(seconds));
        return n == 1 ? QStringLiteral("about 1 second left") : QStringLiteral("about %1 seconds left").arg(n);
    }
    if (seconds < 3600) {
        const int n = int(std::lround(seconds / 60));
        return n == 1 ? QStringLiteral("about 1 minute left") : QStringLiteral("about %1 minutes left").arg(n);
    }
    const int n = int(std::lround(seconds / 3600));
    return n == 1 ? QStringLiteral("about 1 hour left") : QStringLiteral("about %1 hours left").arg(n);
}

// The small window that shows how far a copy is. It is an ordinary
// top-level dialog that belongs to its owner window, whose controls the
// waiter keeps blocked (OwnerBlock); without an owner it is modal to the
// whole application. "Cancel", Escape and the close box ask the copy to
// stop; the window stays (saying so) until the copy has stopped, and the
// waiter then removes it.
class CopyProgressWindow : public QDialog {
public:
    CopyProgressWindow(FileCopyJob& job, QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , m_job(job)
    {
        setObjectName(QString::fromLatin1(copy_progress::kObjectName));
        // The title names the program too, as its message boxes do, since
        // the window may stand alone on the screen.
        QString title = QStringLiteral("Copying %1").arg(quotedName(job.fileName()));
        if (const QString program = QGuiApplication::applicationDisplayName(); !program.isEmpty())
            title += QStringLiteral(" \u2014 ") + program;
        setWindowTitle(title);
        setWindowModality(owner ? Qt::NonModal : Qt::ApplicationModal);

        auto* what = new QLabel;
        what->setTextFormat(Qt::PlainText);
        m_bar = new QProgressBar;
        m_bar->setRange(0, 1000);
        m_bar->setTextVisible(false);
        m_detail = new QLabel;
        m_detail->setTextFormat(Qt::PlainText);
        m_cancel = new QPushButton(QStringLiteral("Cancel"));
        // Return must not cancel a copy by accident; Escape does, on purpose.
        m_cancel->setAutoDefault(false);
        connect(m_cancel, &QPushButton::clicked, this, &CopyProgressWindow::reject);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(m_cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(what);
        layout->addWidget(m_bar);
        layout->addWidget(m_detail);
        layout->addLayout(buttons);
        // The line naming the file is shortened to at most two thirds of the
        // screen's width, the most Qt gives a window by itself, and the
        // window is made wide enough for the whole line.
        const QMargins margins = layout->contentsMargins();
        const int sides = margins.left() + margins.right();
        const int width = ui_detail::roomOnScreen(owner).width() * 2 / 3 - sides;
        what->setText(copyingLine(what->fontMetrics(), job.fileName(), job.folderPath(), width));
        setMinimumWidth(std::max(360, what->sizeHint().width() + sides));

        refresh();
        m_refresh.setInterval(200);
        connect(&m_refresh, &QTimer::timeout, this, &CopyProgressWindow::refresh);
        m_refresh.start();
    }

    void refresh()
    {
        if (m_job.cancelRequested()) {
            m_detail->setText(QStringLiteral("Cancelling\u2026"));
            m_cancel->setEnabled(false);
            return;
        }
        const uint64_t total = m_job.totalBytes();
        const uint64_t copied = std::min(m_job.copiedBytes(), total);
        m_bar->setValue(total > 0 ? int(copied * 1000 / total) : 0);
        if (total > 0 && copied >= total) {
            // Everything is written; the disk is making it durable.
            m_detail->setText(QStringLiteral("Finishing\u2026"));
            return;
        }
        const QLocale locale;
        QString text
            = QStringLiteral("%1 of %2")
                  .arg(locale.formattedDataSize(qint64(copied), 1), locale.formattedDataSize(qint64(total), 1));
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_job.startTime()).count();
        if (copied > 0 && elapsed > 0.2)
            text += QStringLiteral(", ") + timeLeftText(double(total - copied) * elapsed / double(copied));
        m_detail->setText(text);
    }

protected:
    void reject() override
    {
        m_job.cancel();
        refresh();
    }

private:
    FileCopyJob& m_job;
    QProgressBar* m_bar;
    QLabel* m_detail;
    QPushButton* m_cancel;
    QTimer m_refresh;
};

// The owner's top-level widget when that window is open and shown, else none.
QWidget* shownWidget(const Ref<Window>& window)
{
    QWidget* top = window && window->isOpen() ? window->widget() : nullptr;
    return top && top->isVisible() ? top : nullptr;
}

std::function<void()>& shownHook()
{
    static std::function<void()> hook;
    return hook;
}

// What the wait shares with the worker's finish notice. The notice may run
// after the wait has gone (it is queued to this thread), so it holds this
// state, never the wait's locals.
struct WaitState {
    enum class Wake { None, ShowWindow, Finished };
    Wake wake = Wake::None;
    QPointer<QEventLoop> loop;

    // Notes why the loop is to end, and ends it while it still runs.
    void wakeFor(Wake why)
    {
        wake = why;
        if (loop)
            loop->quit();
    }
};

// Whatever leaves the wait (its end, a cancel, Quit or a failure from
// anywhere inside it): the copy is cancelled when unfinished and the progress
// window is gone. The worker may still wait for the kernel then (a hung
// network share), for as long as the kernel likes; WaitForFileCopy waits for
// it, with nothing left on screen.
class WaitGuard {
public:
    explicit WaitGuard(FileCopyJob& job)
        : m_job(job)
    {
        ++activeWaits;
    }
    ~WaitGuard()
    {
        if (!m_job.finished())
            m_job.cancel();
        delete window.data();
        --activeWaits;
    }
    WaitGuard(const WaitGuard&) = delete;
    WaitGuard& operator=(const WaitGuard&) = delete;

    // The window goes with its owner when that is deleted first.
    QPointer<CopyProgressWindow> window;

private:
    FileCopyJob& m_job;
};

} // namespace

namespace copy_progress {

void setShownHookForTests(std::function<void()> hook) { shownHook() = std::move(hook); }

bool waiting() { return activeWaits > 0; }

void waitWithEventLoop(FileCopyJob& job)
{
    // Only the thread of a widget application has a loop to keep running;
    // once quitting, no loop runs any more.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread() || ui_detail::quitRequested())
        return;

    // The window the user acted in (the one whose control's handler asked
    // for the copy), else the frontmost one, owns the copy: its controls take
    // no input from now on, while its close box and menus, and Escape (which
    // cancels), act at once, also before the progress window shows.
    QPointer<QWidget> owner = shownWidget(ui_detail::eventWindow());
    if (!owner)
        owner = shownWidget(ui_detail::frontmostWindow(nullptr));
    ui_detail::OwnerBlock block(owner, [&job] { job.cancel(); });

    const auto state = std::make_shared<WaitState>();
    QEventLoop loop;
    state->loop = &loop;
    QTimer showTimer;
    // Declared last, so that the window goes before the owner block it is
    // set into. The worker reaches none of these: only the job, and through
    // its finish notice the shared state.
    WaitGuard guard(job);

    job.whenFinished([state] {
        // On the worker thread: the application outlives the worker, which
        // WaitForFileCopy waits for before the copy's call returns.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [state] { state->wakeFor(WaitState::Wake::Finished); }, Qt::QueuedConnection);
    });
    showTimer.setSingleShot(true);
    showTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&showTimer, &QTimer::timeout, &loop, [state] { state->wakeFor(WaitState::Wake::ShowWindow); });
    showTimer.start(kShowAfter);

    for (;;) {
        if (job.finished())
            break;
        if (ui_detail::quitRequested()) {
            // Quit cancelled the copy already; the loop will not run again.
            job.cancel();
            break;
        }
        state->wake = WaitState::Wake::None;
        loop.exec();
        if (state->wake == WaitState::Wake::ShowWindow && !guard.window && !job.finished()) {
            guard.window = new CopyProgressWindow(job, owner);
            block.setBlocker(guard.window);
            guard.window->show();
            guard.window->raise();
            guard.window->activateWindow();
            if (shownHook())
                shownHook()();
        } else if (state->wake == WaitState::Wake::None && !job.finished()) {
            // Something ended every loop (QCoreApplication::exit): stop.
            job.cancel();
            break;
        }
    }
}

} // namespace copy_progress
