#pragma once

#include "framework/ui/RectControl.h"
#include "framework/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// What a user sees of a window and its controls, read from the widgets
// themselves, so that a stored value that reaches the screen wrongly (or not
// at all) fails even when the program's tables hold it rightly.
namespace SeenOnScreen {

struct SeenWindow {
    QString title;
    bool dialog; // A dialog's frame rather than a document window's.
    QSize content;
    QSize minimum; // Of the content area, as the user can drag it.
    QSize maximum;
    bool closeButton;
    bool minimizeButton;
    bool maximizeButton;
    bool ownBackground; // False: the toolkit's background colour.
};

struct SeenControl {
    const char* name;
    QRect geometry; // In window coordinates.
    QString text; // The caption, the label's or field's text, or the popup's shown row.
    bool flat; // A flat bevel (only buttons have one).
    Qt::Alignment alignment; // Horizontal alignment of the text.
    bool enabled;
    bool visible;
};

inline QString shownText(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return QString();
}

inline Qt::Alignment shownAlignment(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->alignment() & Qt::AlignHorizontal_Mask;
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->alignment() & Qt::AlignHorizontal_Mask;
    if (qobject_cast<QPushButton*>(widget)) {
        // Qt's push buttons centre their text unless a style sheet says
        // otherwise.
        const QString style = widget->styleSheet();
        if (style.contains("text-align: left"))
            return Qt::AlignLeft;
        if (style.contains("text-align: right"))
            return Qt::AlignRight;
        return Qt::AlignHCenter;
    }
    return Qt::AlignLeft; // A popup shows its row from the left.
}

inline void expectWindow(const Window& window, const SeenWindow& expected)
{
    QWidget* top = window.widget();
    QWidget* content = window.contentWidget();
    ASSERT_TRUE(top && content);
    const int bar = top->height() - content->height();
    EXPECT_EQ(top->windowTitle(), expected.title);
    EXPECT_EQ(top->windowType() != Qt::Window, expected.dialog) << "window type " << int(top->windowType());
    EXPECT_EQ(content->size(), expected.content);
    EXPECT_EQ(top->minimumSize() - QSize(0, bar), expected.minimum);
    EXPECT_EQ(top->maximumSize() - QSize(0, bar), expected.maximum);
    const Qt::WindowFlags flags = top->windowFlags();
    EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), expected.closeButton);
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), expected.minimizeButton);
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), expected.maximizeButton);
    EXPECT_EQ(content->autoFillBackground(), expected.ownBackground);
    if (!expected.ownBackground) {
        EXPECT_EQ(content->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
    }
    EXPECT_TRUE(top->isVisible());
}

// Each control as the user sees it, in the window's creation order.
inline void expectControls(const Window& window, const std::vector<SeenControl>& expected)
{
    QWidget* content = window.contentWidget();
    ASSERT_EQ(window.controls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SeenControl& seen = expected[i];
        SCOPED_TRACE(seen.name);
        const auto& [name, control] = window.controls()[i];
        EXPECT_EQ(name, seen.name);
        QWidget* widget = control->widget();
        ASSERT_TRUE(widget);
        EXPECT_EQ(QRect(widget->mapTo(content, QPoint(0, 0)), widget->size()), seen.geometry);
        EXPECT_EQ(shownText(widget), seen.text);
        auto* button = qobject_cast<QPushButton*>(widget);
        EXPECT_EQ(button && button->isFlat(), seen.flat);
        EXPECT_EQ(shownAlignment(widget), seen.alignment);
        EXPECT_EQ(widget->isEnabled(), seen.enabled);
        EXPECT_EQ(widget->isVisible(), seen.visible);
    }
}

// The names of the controls that the Tab key visits, in the order it visits
// them, starting from the first.
inline std::vector<std::string> tabOrder(const Window& window)
{
    std::vector<std::string> order;
    QWidget* top = window.widget();
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(top))
            continue;
        for (const auto& [name, control] : window.controls()) {
            if (control->widget() == w)
                order.push_back(name);
        }
    }
    return order;
}

// The window's frame lies centred over `area`. The frame that the window
// system draws around the window is not known yet when the window is placed,
// so the centre may be off by as much as that frame is wide on each side.
inline void expectCentred(const Window& window, const QRect& area)
{
    const QRect frame = window.widget()->frameGeometry();
    const QRect inner = window.widget()->geometry();
    const QPoint off = frame.center() - area.center();
    const int slackX = (frame.width() - inner.width()) / 2 + 1;
    const int slackY = (frame.height() - inner.height()) / 2 + 1;
    EXPECT_LE(std::abs(off.x()), slackX) << "frame " << frame.x() << ", " << frame.y() << " over " << area.x() << ", "
                                         << area.y() << " " << area.width() << " x " << area.height();
    EXPECT_LE(std::abs(off.y()), slackY) << "frame " << frame.x() << ", " << frame.y() << " over " << area.x() << ", "
                                         << area.y() << " " << area.width() << " x " << area.height();
}

} // namespace SeenOnScreen
