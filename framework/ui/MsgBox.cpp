#include "framework/ui/MsgBox.h"

#include "framework/runtime/Exceptions.h"
#include "framework/ui/Ui_p.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

MsgBoxPresenter& presenter()
{
    static MsgBoxPresenter current;
    return current;
}

// The text of a message as the box shows it. A path or a name holds no blank
// to break at, so the lines break at the ends of words where they can and
// inside a word that is wider than a line, which QLabel's own wrapping never
// does. The text itself stays as given: it is what a screen reader reads
// and what Copy takes.
class MessageText : public QLabel {
public:
    explicit MessageText(const QString& text)
        : QLabel(text)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }

    // Takes the size that shows the whole text in lines of `width` pixels.
    void wrapTo(int width) { setFixedSize(width, heightForWidth(width)); }

    // The width of the longest line when nothing wraps.
    int naturalWidth() const
    {
        qreal widest = 0;
        QTextLayout layout;
        layOut(layout, 1e6, [&widest](const QTextLine& line) { widest = std::max(widest, line.naturalTextWidth()); });
        return int(std::ceil(widest));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return layOut(layout, width, [](const QTextLine&) {});
    }
    QSize sizeHint() const override { return QSize(width(), heightForWidth(width())); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout layout;
        layOut(layout, width(), [](const QTextLine&) {});
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    // Lays the text out in lines of at most `width` pixels, one below the
    // other, calling `each` for every line; returns the height they take.
    template <class F> int layOut(QTextLayout& layout, qreal width, F each) const
    {
        QString shown = text();
        shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
        layout.setText(shown);
        layout.setFont(font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal y = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
            each(line);
        }
        layout.endLayout();
        return int(std::ceil(y));
    }
};

// The message box: the information icon, the text and "OK". It is as wide as
// reads comfortably, wider where the text would otherwise not fit the
// screen's height, never wider than the screen; a text that fits no box on
// the screen scrolls, and "OK" stays in reach below it.
class MessageBox : public QDialog {
public:
    // The title bar offers the close box alone, as Qt's own message box does.
    MessageBox(const QString& text, QWidget* parent)
        : QDialog(parent,
            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint)
        , m_text(new MessageText(text))
    {
        setWindowTitle(QGuiApplication::applicationDisplayName());
        auto* icon = new QLabel;
        const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize));
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(m_text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

        auto* layout = new QGridLayout(this);
        layout->addWidget(icon, 0, 0, Qt::AlignTop);
        layout->addWidget(m_scroll, 0, 1);
        layout->addWidget(buttons, 1, 0, 1, 2);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        fitTo(ui_detail::roomOnScreen(parent));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_text->text());
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void fitTo(QSize room)
    {
        // What the icon, the button and the margins take around the text.
        m_text->wrapTo(300);
        m_scroll->setFixedSize(m_text->size());
        layout()->activate();
        const QSize around = sizeHint() - m_scroll->size();
        const int widest = std::max(1, room.width() - around.width());
        const int tallest = std::max(1, room.height() - around.height());

        int width = std::min({ m_text->naturalWidth(), std::min(room.width() / 2, 500), widest });
        while (m_text->heightForWidth(width) > tallest && width < widest)
            width = std::min(widest, width + std::max(width / 2, 1));
        if (m_text->heightForWidth(width) <= tallest) {
            m_text->wrapTo(width);
            m_scroll->setFixedSize(m_text->size());
            return;
        }
        // Not even the widest box holds it: the text scrolls.
        const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
        m_text->wrapTo(std::max(1, widest - bar));
        m_scroll->setFixedSize(widest, tallest);
    }

    MessageText* m_text;
    QScrollArea* m_scroll;
};

void showMessageBox(const std::string& text)
{
    // Without a widget application (a tool that never made one) the message
    // still reaches the user, on the standard error stream.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    MessageBox box(ui_detail::toQString(text), QApplication::activeWindow());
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
    // The program quit while the box was open. The box is modal and carries
    // no menu shortcut, so neither the Quit shortcut nor another window's
    // close box reaches the program meanwhile; a signal from the session
    // (SIGTERM, SIGINT, SIGHUP) does, through the box's own event loop, and
    // so does a presenter that quits. The handler that asked must not go on
    // as if the user had read the message, so it ends here, as a cancelled
    // operation does.
    if (!quittingBefore && ui_detail::quitRequested())
        throw CancelledException();
}

bool ui_detail::isMessageBox(const QWidget* top) { return dynamic_cast<const MessageBox*>(top); }

MsgBoxPresenter SetMsgBoxPresenter(MsgBoxPresenter replacement)
{
    MsgBoxPresenter previous = std::move(presenter());
    presenter() = std::move(replacement);
    return previous;
}
