#include "framework/ui/MsgBox.h"

#include "framework/runtime/Exceptions.h"
#include "framework/ui/Ui_p.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

MsgBoxPresenter& presenter()
{
    static MsgBoxPresenter current;
    return current;
}

void showMessageBox(const std::string& text)
{
    // Without a widget application (a tool that never made one) the message
    // still reaches the user, on the standard error stream.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), ui_detail::toQString(text),
        QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void MsgBox(const std::string& text)
{
    const bool quittingBefore = ui_detail::quitRequested();
    // A copy, so that a presenter that replaces itself keeps running safely.
    const MsgBoxPresenter current = presenter();
    if (current)
        current(text);
    else
        showMessageBox(text);
    // The program quit while the box was open (its shortcut, the main
    // window's close box, a signal from the session): the handler that asked
    // must not go on as if the user had read the message, so it ends here,
    // as a cancelled operation does.
    if (!quittingBefore && ui_detail::quitRequested())
        throw CancelledException();
}

MsgBoxPresenter SetMsgBoxPresenter(MsgBoxPresenter replacement)
{
    MsgBoxPresenter previous = std::move(presenter());
    presenter() = std::move(replacement);
    return previous;
}
