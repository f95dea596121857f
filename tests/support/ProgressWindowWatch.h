#pragma once

// For the window tests of the import copy: finds the copy's progress window,
// and acts on it from the event loop as soon as it shows. Header only; the
// test programs that use it link Qt Widgets and the framework.

#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/CopyProgress.h"
#include "framework/ui/Failure.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// The copy's progress window while it is shown, or none.
inline QDialog* ProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(copy_progress::kObjectName) && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// Runs `act` once, from the event loop, as soon as the progress window shows
// (polling every 20 ms, for at most 10 s), and records after how long.
class OnProgressWindow {
public:
    explicit OnProgressWindow(std::function<void(QDialog*)> act)
        : m_act(std::move(act))
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            if (QDialog* window = ProgressWindow()) {
                m_poll.stop();
                shownAfterMs = m_clock.elapsed();
                m_act(window);
            } else if (m_clock.elapsed() > 10000) {
                m_poll.stop();
            }
        });
        m_poll.start(20);
    }
    bool shown() const { return shownAfterMs >= 0; }
    qint64 shownAfterMs = -1;

private:
    std::function<void(QDialog*)> m_act;
    QElapsedTimer m_clock;
    QTimer m_poll;
};

// Copies `file` into `folder` from a handler that the running event loop
// calls, as a drop does, and notes whether the copy was cancelled (the
// handler then ends without a message).
class CopyFromTheLoop {
public:
    CopyFromTheLoop(QObject* context, Ref<FolderItem> file, Ref<FolderItem> folder)
    {
        QTimer::singleShot(0, context, [this, file, folder] {
            DeliverEvent([&] {
                try {
                    file->CopyFileTo(folder);
                } catch (const CancelledException&) {
                    cancelled = true;
                    throw;
                }
            });
        });
    }
    bool cancelled = false;
};
