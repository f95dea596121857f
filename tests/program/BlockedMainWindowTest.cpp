// While the naming window or a copy's progress window is open, no road
// reaches a control of the main window: no input event, no accessibility
// action (a screen reader's "press"), no programmatic activation.

#include "program/ProgramFixture.h"

#include "framework/files/FileCopy.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/PushButton.h"
#include "support/ProgressWindowWatch.h"
#include "windows/Window1.h"
#include "windows/wname.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Counts the input events that reach a widget past the application's own
// filters.
class InputSpy : public QObject {
public:
    explicit InputSpy(QWidget* widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

class BlockedMainWindowTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QAccessible::setActive(true);
        addExecutable("game.exe");
        addExecutable("other.exe");
    }
    void TearDown() override
    {
        SetFileCopySpeedLimitForTests(0);
        QAccessible::setActive(false);
        ProgramTest::TearDown();
    }

    // Starts with "game.exe" chosen in the list, as a user would before
    // "Run!" or "Delete".
    void startWithGameChosen()
    {
        startProgram();
        select("game.exe");
        processEvents();
        m_plistBefore = ReadFile(plistPath());
    }

    std::vector<QWidget*> blockedControls() const
    {
        const Ref<class Window1> window = mainWindow();
        return { window->BevelButton2()->widget(), window->BevelButton3()->widget(), window->BevelButton1()->widget(),
            window->selector()->widget() };
    }
    QComboBox* list() const { return qobject_cast<QComboBox*>(mainWindow()->selector()->widget()); }

    // Nothing of "Run!", "Delete" or the list has acted.
    void expectNothingActed(const char* road)
    {
        EXPECT_EQ(ReadFile(plistPath()), m_plistBefore) << road;
        EXPECT_TRUE(PathExists(exesPath() + "/game.exe")) << road;
        EXPECT_EQ(messages(), std::vector<std::string> {}) << road;
        EXPECT_EQ(selectedRow(), "game.exe") << road;
        EXPECT_EQ(list()->currentText(), "game.exe") << road;
        EXPECT_FALSE(list()->view()->isVisible()) << road;
    }

    // Every way of acting on the main window's controls other than through
    // the window system's pointer, each checked on its own.
    void tryEveryRoad()
    {
        for (QWidget* control : blockedControls()) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            ASSERT_TRUE(accessible && accessible->actionInterface()) << control->metaObject()->className();
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // A pressed button clicks a moment later, as a pointer's would.
            QTest::qWait(250);
            expectNothingActed("accessible press");
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                button->click();
                expectNothingActed("click()");
                button->animateClick();
                QTest::qWait(250);
                expectNothingActed("animateClick()");
            }
        }
        list()->setCurrentIndex(list()->findText("other.exe"));
        expectNothingActed("setCurrentIndex on the list");
    }

    // Keys and the wheel on each control: none reaches it.
    void tryKeysAndWheel()
    {
        struct Key {
            const char* name;
            Qt::Key key;
            const char* text;
        };
        const Key keys[]
            = { { "Space", Qt::Key_Space, " " }, { "Return", Qt::Key_Return, "\r" }, { "Down", Qt::Key_Down, "" },
                  { "Up", Qt::Key_Up, "" }, { "End", Qt::Key_End, "" }, { "type-ahead", Qt::Key_O, "o" } };
        for (QWidget* control : blockedControls()) {
            InputSpy spy(control);
            control->setFocus();
            for (const Key& key : keys) {
                QTest::keyClick(control, key.key);
                expectNothingActed(key.name);
            }
            QTest::keyClicks(control, "other");
            QWheelEvent wheel(QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(control, &wheel);
            processEvents();
            expectNothingActed("wheel");
            EXPECT_EQ(spy.count, 0) << control->metaObject()->className();
        }
    }

    // A file large enough that, with the copy held to 4 MiB/s, its import
    // shows its progress window for a few seconds.
    std::string largeFile()
    {
        SetFileCopySpeedLimitForTests(4 << 20);
        return addFile("Downloads/big.exe", std::string(16 << 20, 'x'));
    }

private:
    std::string m_plistBefore;
};

TEST_F(BlockedMainWindowTest, NoRoadActsWhileTheNamingWindowIsOpen)
{
    startWithGameChosen();
    ASSERT_TRUE(drop({ addFile("Downloads/new.exe") }));
    ASSERT_TRUE(namingWindow());

    tryEveryRoad();
    tryKeysAndWheel();

    // Once the naming window has gone, the same roads work again.
    click(namingWindow()->PushButton2());
    list()->setCurrentIndex(list()->findText("other.exe"));
    EXPECT_EQ(selectedRow(), "other.exe");
}

TEST_F(BlockedMainWindowTest, NoRoadActsWhileACopysProgressWindowShows)
{
    startWithGameChosen();
    OnProgressWindow act([&](QDialog* window) {
        tryEveryRoad();
        tryKeysAndWheel();
        QTest::keyClick(window, Qt::Key_Escape);
    });

    ASSERT_TRUE(drop({ largeFile() }));

    EXPECT_TRUE(act.shown());
    expectNothingActed("after the copy");
    EXPECT_FALSE(namingWindow());
}

} // namespace
