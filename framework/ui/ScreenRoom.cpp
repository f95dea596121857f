#include "framework/ui/Ui_p.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

QSize ui_detail::roomOnScreen(const QWidget* near)
{
    QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1024, 768);
    // A window's frame is known only once the window manager has framed it,
    // which is after it shows; the shown window it belongs to has the same
    // frame, and without one a title bar and thin borders are assumed.
    QMargins frame(8, 32, 8, 8);
    if (const QWidget* top = near ? near->window() : nullptr; top && top->isVisible()) {
        const QRect outer = top->frameGeometry();
        const QRect inner = top->geometry();
        const QMargins measured(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
        if (!measured.isNull())
            frame = measured;
    }
    return screen->availableGeometry().size().shrunkBy(frame);
}
