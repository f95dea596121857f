// A tiny program that another program's drop target can be fed from, the way a
// file manager feeds it: a small window that starts a real drag of one file's
// URL when the mouse is pressed on it. Debian ships no such tool, and a drag
// made inside the program under test would never cross the X server.
//
// Usage: bindloz_drag_source FILE [TITLE]
//        bindloz_drag_source --uri-list LIST [TITLE]
//
// The second form offers LIST's bytes, exactly as given, as the drag's
// text/uri-list and nothing else, the way a file manager offers a file whose
// name is not UTF-8 (file:///home/me/caf%E9.exe, with CRLF line ends that
// the caller writes itself). Qt's own URL type cannot carry such a name: it
// would turn the stray byte into U+FFFD on the way out.
//
// The window stays open after the drop on purpose: under XDND the target asks
// the source for the URI list only once the drop has happened, so a source that
// quit at the drop would leave the target with nothing to read.
//
// It also prints "drop finished by the target" when the target's XdndFinished
// message arrives: the moment a file manager that waits for it would be free
// again. A target that handles the drop for seconds before answering (as a
// long copy inside its drop handler would) shows here.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include <xcb/xcb.h>

namespace {

// Watches the X connection for the drop target's XdndFinished message.
class FinishedWatch : public QAbstractNativeEventFilter {
public:
    explicit FinishedWatch(xcb_connection_t* connection)
    {
        static const char name[] = "XdndFinished";
        xcb_intern_atom_reply_t* reply
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (reply) {
            m_finished = reply->atom;
            free(reply);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || m_finished == XCB_ATOM_NONE)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && reinterpret_cast<const xcb_client_message_event_t*>(event)->type == m_finished) {
            std::printf("drop finished by the target\n");
            std::fflush(stdout);
        }
        return false;
    }

private:
    xcb_atom_t m_finished = XCB_ATOM_NONE;
};

class DragSource : public QLabel {
public:
    // Drags the file at `path`.
    explicit DragSource(const QString& path)
        : m_url(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()))
    {
        setUp(QFileInfo(path).fileName());
    }
    // Drags the raw URI list `uriList`; `caption` is what the window shows.
    DragSource(QByteArray uriList, const QString& caption)
        : m_uriList(std::move(uriList))
    {
        setUp(caption);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* mime = new QMimeData;
        if (m_uriList.isEmpty())
            mime->setUrls({ m_url });
        else
            mime->setData(QStringLiteral("text/uri-list"), m_uriList);
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        // The driver reads this line when a drop goes wrong, to tell a refused
        // drop (0) from one that never reached the target.
        std::printf("drag ended with action %d\n", static_cast<int>(action));
        std::fflush(stdout);
    }

private:
    void setUp(const QString& caption)
    {
        setText(caption);
        setAlignment(Qt::AlignCenter);
        setFixedSize(160, 80);
    }

    QUrl m_url;
    QByteArray m_uriList;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool rawList = args.size() > 1 && args.at(1) == QLatin1String("--uri-list");
    if (args.size() < (rawList ? 3 : 2)) {
        std::fprintf(stderr,
            "usage: bindloz_drag_source FILE [TITLE]\n"
            "       bindloz_drag_source --uri-list LIST [TITLE]\n");
        return 2;
    }
    const int titleAt = rawList ? 3 : 2;
    const QString title = args.size() > titleAt ? args.at(titleAt) : QStringLiteral("Drag source");
    std::unique_ptr<FinishedWatch> watch;
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>()) {
        watch = std::make_unique<FinishedWatch>(x11->connection());
        app.installNativeEventFilter(watch.get());
    }
    // The list is taken from argv itself, byte for byte: Qt's arguments()
    // decode it as text first.
    std::unique_ptr<DragSource> source
        = rawList ? std::make_unique<DragSource>(QByteArray(argv[2]), title) : std::make_unique<DragSource>(args.at(1));
    source->setWindowTitle(title);
    source->show();
    return app.exec();
}
