#include "UiFixture.h"

#include "framework/files/FileType.h"
#include "framework/files/FolderItem.h"
#include "framework/runtime/Exceptions.h"
#include "framework/ui/Failure.h"
#include "framework/ui/Label.h"
#include "framework/ui/Picture.h"
#include "framework/ui/PopupMenu.h"
#include "framework/ui/TextField.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <new>
#include <unistd.h>

namespace {

std::vector<PropertyEntry> At(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return { { "Name", name }, { "Left", left }, { "Top", top }, { "Width", width }, { "Height", height } };
}

// Sends a drag onto the widget the way the window system does: drag-enter,
// then the drop when the enter was accepted. DropObject comes from the event
// loop right after the drop, so the loop gets a turn.
bool DragOnto(QWidget* widget, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    const QPoint centre = widget->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    QCoreApplication::sendPostedEvents();
    return drop.isAccepted();
}

// The same with the drag's "text/uri-list" written byte for byte, as a file
// manager sends it.
bool DragUriListOnto(QWidget* widget, const std::string& list)
{
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), QByteArray(list.data(), qsizetype(list.size())));
    const QPoint centre = widget->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drop);
    QCoreApplication::sendPostedEvents();
    return drop.isAccepted();
}

// A window with one drop target that takes ".exe" files, and the file type
// that it takes, which lasts as long as the window is used.
struct DropTargetWindow {
    Ref<FileType> exe = std::make_shared<FileType>();
    Ref<BevelButton> target;
    Ref<TestWindow> window;

    DropTargetWindow()
    {
        exe->setName("application/exe");
        exe->setExtensions(".exe");
        window = MakeWindow([this](TestWindow& w) {
            w.onCreateControls = [this](TestWindow& self) {
                target = MakeControl<BevelButton>(self, "Target", At("Target", 10, 10, 160, 60));
                WireDrop(self, *target);
            };
        });
        target->AcceptFileDrop(exe->Operator_Convert());
    }
    // The window's handlers hold on to this very object.
    DropTargetWindow(const DropTargetWindow&) = delete;
    DropTargetWindow& operator=(const DropTargetWindow&) = delete;
};

std::string ThisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// A window that holds one popup menu, made and set as the program makes its
// executable list, with four design-time rows and the first selected.
Ref<TestWindow> WindowWithPopup(Ref<PopupMenu>& popup)
{
    return MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            popup = RuntimeCheckCast<PopupMenu>(self.New(PopupMenu::Lookup()));
            popup->Constructor();
            self.AddControl("selector", popup);
            popup->setTextUnit(0);
            SetProperties(*popup,
                EncodePropertySet({ { "InitialValue", std::string("a\r\nb\nc\rd\r\n") }, { "ListIndex", int32_t(0) },
                    { "TextFont", std::string("System") }, { "DataSource", std::string() } }));
        };
    });
}

// Every row's text as a reader of the model finds it.
std::vector<std::string> ModelRows(const QAbstractItemModel& model)
{
    std::vector<std::string> texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.push_back(model.data(model.index(row, 0)).toString().toStdString());
    return texts;
}

bool AnyWidgetPainting()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
        [](const QWidget* widget) { return widget->testAttribute(Qt::WA_WState_InPaintEvent); });
}

} // namespace

TEST_F(UiTest, OnlyDragsWhoseFirstItemIsAnAcceptedFileReachDropObject)
{
    const Ref<FileType> exe = std::make_shared<FileType>();
    exe->setName("application/exe");
    exe->setExtensions(".exe");
    exe->Operator_Convert();

    TempDir dir;
    for (const char* name : { "game.exe", "SETUP.EXE", "notes.txt" })
        WriteFile(dir.file(name), "MZ");
    std::filesystem::create_directory(dir.file("folder.exe"));

    Ref<BevelButton> target;
    Ref<BevelButton> plain;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            target = MakeControl<BevelButton>(self, "Target", At("Target", 10, 10, 160, 60));
            WireDrop(self, *target);
            plain = MakeControl<BevelButton>(self, "Plain", At("Plain", 10, 100, 160, 20));
            WireDrop(self, *plain);
        };
    });
    target->AcceptFileDrop(exe->Operator_Convert());

    struct Case {
        std::vector<std::string> names;
        bool reaches;
    };
    const Case cases[] = {
        { { "game.exe" }, true },
        { { "SETUP.EXE" }, true },
        { { "game.exe", "notes.txt" }, true },
        { { "notes.txt" }, false },
        { { "notes.txt", "game.exe" }, false },
        { { "folder.exe" }, false },
        { { "missing.exe" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        std::vector<std::string> paths;
        for (const std::string& name : c.names)
            paths.push_back(dir.file(name));
        const size_t before = window->drops.size();
        EXPECT_EQ(DragOnto(target->widget(), paths), c.reaches);
        ASSERT_EQ(window->drops.size(), before + (c.reaches ? 1 : 0));
        if (c.reaches) {
            EXPECT_EQ(window->drops.back(), paths);
            EXPECT_TRUE(window->dropActions.back() == Qt::CopyAction || window->dropActions.back() == Qt::MoveAction);
        }
    }
    // A control that accepts no file type takes no drop.
    EXPECT_FALSE(DragOnto(plain->widget(), { dir.file("game.exe") }));
    EXPECT_EQ(window->drops.size(), 3u);
    EXPECT_TRUE(messages().empty());
}

// A dropped URI names the exact bytes of a file's name: a name in Latin-1
// reaches its own file, also beside one whose name is the same with U+FFFD in
// place of the stray byte; and this machine's files are taken by any of the
// names a URI may give it.
TEST_F(UiTest, DroppedUrisNameTheExactBytesOfALocalFile)
{
    TempDir dir;
    const std::string latin1 = dir.file("caf\xE9.exe");
    const std::string replaced = dir.file("caf\uFFFD.exe");
    WriteFile(latin1, "MZ latin-1");
    WriteFile(replaced, "MZ replacement");
    WriteFile(dir.file("game.exe"), "MZ");
    const DropTargetWindow scene;
    const Ref<TestWindow>& window = scene.window;
    const Ref<BevelButton>& target = scene.target;

    const std::string folder = QUrl::fromLocalFile(QString::fromStdString(dir.path())).toEncoded().toStdString();
    const std::string folderPath = folder.substr(std::string("file://").size());
    const struct {
        std::string list;
        std::vector<std::string> paths; // empty: refused
    } cases[] = {
        { folder + "/caf%E9.exe\r\n", { latin1 } },
        { folder + "/caf%EF%BF%BD.exe\r\n", { replaced } },
        { "# from a file manager\r\n" + folder + "/caf%E9.exe\r\n" + folder + "/game.exe\r\n",
            { latin1, dir.file("game.exe") } },
        { "file://localhost" + folderPath + "/game.exe\r\n", { dir.file("game.exe") } },
        { "file://" + ThisHost() + folderPath + "/game.exe\r\n", { dir.file("game.exe") } },
        { "file://elsewhere.invalid" + folderPath + "/game.exe\r\n", {} },
        { folder + "/caf%E9%2Fgame.exe\r\n", {} },
        { folder + "/" + std::string(4096, 'n') + ".exe\r\n", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.substr(0, 120));
        const size_t before = window->drops.size();
        EXPECT_EQ(DragUriListOnto(target->widget(), c.list), !c.paths.empty());
        ASSERT_EQ(window->drops.size(), before + (c.paths.empty() ? 0 : 1));
        if (!c.paths.empty()) {
            EXPECT_EQ(window->drops.back(), c.paths);
        }
    }
    EXPECT_TRUE(messages().empty());
}

// The drop is over for the window system (and the program the drag came
// from) before DropObject runs: the handler comes from the event loop right
// after, so that a long handler never holds up the drag's source.
TEST_F(UiTest, DropObjectComesFromTheLoopAfterTheDrop)
{
    TempDir dir;
    WriteFile(dir.file("game.exe"), "MZ");
    const DropTargetWindow scene;
    const Ref<TestWindow>& window = scene.window;
    const Ref<BevelButton>& target = scene.target;

    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QString::fromStdString(dir.file("game.exe"))) });
    const QPoint centre = target->widget()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target->widget(), &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target->widget(), &drop);

    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(window->drops.empty());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window->drops.size(), 1u);
    EXPECT_EQ(window->drops[0], std::vector<std::string> { dir.file("game.exe") });

    // A drop whose control is gone before the loop turns reaches nothing.
    QCoreApplication::sendEvent(target->widget(), &enter);
    QCoreApplication::sendEvent(target->widget(), &drop);
    window->Close();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window->drops.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(UiTest, PopupMenuRowsSelectionAndChange)
{
    Ref<PopupMenu> popup;
    const Ref<TestWindow> window = WindowWithPopup(popup);
    auto* combo = qobject_cast<QComboBox*>(popup->widget());
    ASSERT_NE(combo, nullptr);
    // The combo box takes changes when the event loop reaches it.
    const auto comboTexts = [combo] {
        QCoreApplication::sendPostedEvents();
        std::vector<std::string> texts;
        for (int row = 0; row < combo->count(); ++row)
            texts.push_back(combo->itemText(row).toStdString());
        return texts;
    };
    EXPECT_EQ(popup->ListCount(), 4);
    EXPECT_EQ(comboTexts(), (std::vector<std::string> { "a", "b", "c", "d" }));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(popup->List(3), "d");
    EXPECT_EQ(popup->List(4), "");
    EXPECT_EQ(popup->List(-1), "");
    EXPECT_EQ(popup->Text(), "a");

    // Rows come and go without changing the selection; -1 is none, and so
    // is an index out of range.
    popup->DeleteAllRows();
    EXPECT_EQ(popup->ListIndex(), -1);
    EXPECT_EQ(popup->Text(), "");
    EXPECT_EQ(popup->List(0), "");
    // A row shows a name as every message does; the control keeps its bytes.
    popup->AddRow("caf\xE9\x01.exe");
    EXPECT_EQ(comboTexts(), (std::vector<std::string> { "caf\\xE9\\x01.exe" }));
    EXPECT_EQ(popup->List(0), "caf\xE9\x01.exe");
    // A row shows the whole name, however long, so that names that differ
    // anywhere read differently; a typed backslash sequence and the byte it
    // spells do too.
    popup->DeleteAllRows();
    const std::vector<std::string> alike = { std::string(60, 'A') + "-version-1-" + std::string(60, 'Z') + ".exe",
        std::string(60, 'A') + "-version-2-" + std::string(60, 'Z') + ".exe", "\\xE9.exe", "\xE9.exe", "game.exe",
        "game\u200B.exe" };
    for (const std::string& name : alike)
        popup->AddRow(name);
    EXPECT_EQ(comboTexts(),
        (std::vector<std::string> { alike[0], alike[1], "\\\\xE9.exe", "\\xE9.exe", "game.exe", "game\\u{200B}.exe" }));
    for (size_t row = 0; row < alike.size(); ++row)
        EXPECT_EQ(popup->List(int32_t(row)), alike[row]);
    popup->DeleteAllRows();
    popup->AddRow("Select executable");
    popup->AddRow("game.exe");
    EXPECT_EQ(popup->ListIndex(), -1);
    EXPECT_EQ(comboTexts(), (std::vector<std::string> { "Select executable", "game.exe" }));
    EXPECT_EQ(combo->currentIndex(), -1);
    popup->setListIndex(2);
    EXPECT_EQ(popup->ListIndex(), -1);
    popup->setListIndex(1);
    popup->setListIndex(0);
    comboTexts();
    EXPECT_EQ(combo->currentText(), "Select executable");

    // Only the user's choice raises Change.
    RuntimeAddEventHandler(*popup, PopupMenu::ChangeEvent, &AddHandlerStub<15>,
        RuntimeCreateDelegate(
            &InvokeWithSender<PopupMenu>, MethodHandler(&TestWindow::Popup_Change), window, "( PopupMenu )", 1));
    popup->setListIndex(1);
    comboTexts();
    EXPECT_TRUE(window->actionSenders.empty());
    combo->setCurrentIndex(0);
    ASSERT_EQ(window->actionSenders.size(), 1u);
    EXPECT_EQ(window->actionSenders[0], popup.get());
    EXPECT_EQ(popup->Text(), "Select executable");

    // Many rows added at once, with the selection set among them, read back
    // whole in both the control and its box, and the box catches up without
    // a Change.
    popup->DeleteAllRows();
    std::vector<std::string> many;
    for (int row = 0; row < 5000; ++row) {
        many.push_back("program-" + std::to_string(row) + ".exe");
        popup->AddRow(many.back());
        if (row == 0)
            popup->setListIndex(0);
    }
    ASSERT_EQ(popup->ListCount(), 5000);
    EXPECT_EQ(popup->List(4999), many.back());
    EXPECT_EQ(popup->List(5000), "");
    EXPECT_EQ(popup->Text(), many.front());
    EXPECT_EQ(comboTexts(), many);
    EXPECT_EQ(combo->currentIndex(), 0);
    popup->setListIndex(4999);
    comboTexts();
    EXPECT_EQ(combo->currentText().toStdString(), many.back());
    EXPECT_EQ(window->actionSenders.size(), 1u);

    // Input that reaches the box before the loop does (a click, a key, a
    // move of the mouse) finds the rows as they are, not as they were.
    popup->DeleteAllRows();
    popup->AddRow("only.exe");
    popup->setListIndex(0);
    const QPointF centre = QRectF(combo->rect()).center();
    QMouseEvent move(QEvent::MouseMove, centre, combo->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &move);
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), "only.exe");
    EXPECT_EQ(window->actionSenders.size(), 1u);
}

// The open list is as wide as the box, so long names would give way in the
// middle, where two of them may differ. It widens to its widest row, within
// the screen, and every row then shows whole; a row wider than the screen
// wraps, and the list takes the screen's width.
TEST_F(UiTest, PopupMenuOpenListShowsLongRowsWholeWithinTheScreen)
{
    Ref<PopupMenu> popup;
    const Ref<TestWindow> window = WindowWithPopup(popup);
    auto* combo = qobject_cast<QComboBox*>(popup->widget());
    ASSERT_NE(combo, nullptr);
    window->Show();
    const QRect screen = combo->screen()->availableGeometry();
    ASSERT_LE(screen.width(), 1024) << "run on the 1024x768 test screen";

    const auto openList = [&](const std::vector<std::string>& rows) {
        combo->hidePopup();
        popup->DeleteAllRows();
        for (const std::string& row : rows)
            popup->AddRow(row);
        QCoreApplication::sendPostedEvents();
        combo->showPopup();
        QCoreApplication::processEvents();
        QWidget* list = combo->view()->window();
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(screen.contains(list->geometry())) << list->geometry().x() << "," << list->geometry().width();
        return list;
    };
    // Shown whole when the row's text, on one line or wrapped where it must,
    // fits its cell as the view lays it out.
    const auto shownWhole = [&](int row) {
        QAbstractItemView* view = combo->view();
        const QModelIndex index = combo->model()->index(row, 0);
        const QRect cell = view->visualRect(index);
        // A row's text keeps a margin on either side of its cell.
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const QRect text = view->fontMetrics().boundingRect(
            QRect(0, 0, cell.width() - margin, 1 << 20), Qt::TextWrapAnywhere, index.data().toString());
        return text.width() <= cell.width() - margin && text.height() <= cell.height();
    };

    // Names longer than the box that fit the screen: the list widens to the
    // widest, and every row shows whole on its line.
    const std::vector<std::string> medium
        = { "game.exe", std::string(25, 'A') + "-version-1-" + std::string(25, 'Z') + ".exe",
              std::string(25, 'A') + "-version-2-" + std::string(25, 'Z') + ".exe", "caf\xE9\u200B.exe" };
    QWidget* list = openList(medium);
    EXPECT_GT(list->width(), combo->width());
    for (int row = 0; row < int(medium.size()); ++row)
        EXPECT_TRUE(shownWhole(row)) << "row " << row;
    const int lineHeight = combo->view()->visualRect(combo->model()->index(0, 0)).height();

    // Names wider than the screen: the list takes the screen's width, and a
    // row wraps rather than give way in the middle, where these differ.
    const std::vector<std::string> twins
        = { "game.exe", std::string(60, 'A') + "-version-1-" + std::string(60, 'Z') + ".exe",
              std::string(60, 'A') + "-version-2-" + std::string(60, 'Z') + ".exe", std::string(400, '\\') + ".exe" };
    EXPECT_EQ(openList(twins)->width(), screen.width());
    for (int row = 0; row < int(twins.size()); ++row)
        EXPECT_TRUE(shownWhole(row)) << "row " << row;
    EXPECT_EQ(combo->view()->visualRect(combo->model()->index(0, 0)).height(), lineHeight);

    // Short rows leave the list as wide as the box.
    EXPECT_EQ(openList({ "a.exe", "b.exe" })->width(), combo->width());
    combo->hidePopup();
}

TEST_F(UiTest, PopupMenuModelShowsOneSetOfRowsToEveryReader)
{
    Ref<PopupMenu> popup;
    const Ref<TestWindow> window = WindowWithPopup(popup);
    auto* combo = qobject_cast<QComboBox*>(popup->widget());
    ASSERT_NE(combo, nullptr);
    const QAbstractItemModel& model = *combo->model();
    int resets = 0;
    int resetsWhilePainting = 0;
    QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, combo, [&] {
        ++resets;
        if (AnyWidgetPainting())
            ++resetsWhilePainting;
    });

    // Refills the rows as the program does, then, before the loop reaches
    // the box, reads the model directly, as a view or an accessibility
    // client would, paints the box (and its open list) and reads again. The reader finds
    // the old rows or the new ones, never the count of one and the texts of
    // the other; once the loop has been, it finds the new ones. The whole
    // refill is one reset, and none happens while a widget paints.
    QCoreApplication::sendPostedEvents();
    std::vector<std::string> shown = { "a", "b", "c", "d" };
    ASSERT_EQ(ModelRows(model), shown);
    const auto refill = [&](const std::vector<std::string>& rows) {
        resets = 0;
        popup->DeleteAllRows();
        for (const std::string& row : rows) {
            popup->AddRow(row);
            if (popup->ListIndex() < 0)
                popup->setListIndex(0);
        }
        for (int pass = 0; pass < 2; ++pass) {
            const std::vector<std::string> seen = ModelRows(model);
            EXPECT_TRUE(seen == shown || seen == rows)
                << seen.size() << " rows, the first " << (seen.empty() ? "none" : seen.front());
            combo->grab();
            if (combo->view()->isVisible())
                combo->view()->viewport()->grab();
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ModelRows(model), rows);
        EXPECT_EQ(combo->currentText().toStdString(), rows.front());
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(resetsWhilePainting, 0);
        shown = rows;
    };

    std::vector<std::string> many;
    for (int row = 0; row < 100000; ++row)
        many.push_back("program-" + std::to_string(row) + ".exe");
    refill(many);
    refill({ "only.exe" });

    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    many.resize(2000);
    refill(many);
    refill({ "Select executable", "game.exe" });
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
    EXPECT_TRUE(window->actionSenders.empty());
}

TEST_F(UiTest, TextFieldAndLabelApplyTheirSets)
{
    Ref<TextField> field;
    Ref<Label> label;
    const Ref<TestWindow> window = MakeWindow([&](TestWindow& w) {
        w.onCreateControls = [&](TestWindow& self) {
            auto fieldSet = At("dataname", 16, 40, 251, 22);
            fieldSet.insert(fieldSet.end(),
                { { "Border", true }, { "Password", false }, { "UseFocusRing", true },
                    { "TextColor", Color { 0, 0, 0 } }, { "BackColor", Color { 255, 255, 255 } },
                    { "Format", std::string() }, { "CueText", std::string("Name") }, { "Text", std::string("old") },
                    { "Mask", std::string() }, { "ReadOnly", false }, { "LimitText", int32_t(8) },
                    { "AcceptTabs", false }, { "Alignment", int32_t(0) }, { "AutomaticallyCheckSpelling", false },
                    { "DataSource", std::string() }, { "DataField", std::string() } });
            field = MakeControl<TextField>(self, "dataname", fieldSet);
            auto labelSet = At("Label1", 16, 13, 251, 20);
            labelSet.insert(labelSet.end(),
                { { "Text", std::string("<b>Set a name</b>") }, { "TextAlign", int32_t(1) }, { "Multiline", false },
                    { "Selectable", false }, { "Transparent", false } });
            label = MakeControl<Label>(self, "Label1", labelSet);
        };
    });
    auto* edit = qobject_cast<QLineEdit*>(field->widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "old");
    EXPECT_EQ(edit->placeholderText(), "Name");
    EXPECT_EQ(edit->maxLength(), 8);
    edit->setText("typed");
    EXPECT_EQ(field->Text(), "typed");

    auto* text = qobject_cast<QLabel*>(label->widget());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);

    // The typed text stays readable after the window has gone.
    window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(field->Text(), "typed");
}

TEST(FailureMessage, ReadsAsASentence)
{
    EXPECT_EQ(FailureMessage(std::runtime_error("the copy failed")), "The copy failed.");
    EXPECT_EQ(FailureMessage(std::runtime_error("  Done!  ")), "Done!");
    EXPECT_EQ(FailureMessage(NilObjectException("the folder “/a/exes”")), "Could not find the folder “/a/exes”.");
    EXPECT_FALSE(FailureMessage(std::runtime_error("")).empty());
    EXPECT_EQ(FailureMessage(std::bad_alloc()), "The program ran out of memory.");
}

TEST(OpenAsPicture, ReadsAPictureAndYieldsNoneOtherwise)
{
    TempDir dir;
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("fondo.png"))));
    WriteFile(dir.file("fake.png"), "not a picture");

    const Ref<Picture> picture = FolderItem::FromPath(dir.file("fondo.png"))->OpenAsPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 7);
    EXPECT_EQ(picture->Height(), 5);
    EXPECT_EQ(FolderItem::FromPath(dir.file("fake.png"))->OpenAsPicture(), nullptr);
    EXPECT_EQ(FolderItem::FromPath(dir.file("missing.png"))->OpenAsPicture(), nullptr);
    EXPECT_EQ(FolderItem::FromPath(dir.path())->OpenAsPicture(), nullptr);
}
