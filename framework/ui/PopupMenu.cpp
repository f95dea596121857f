#include "framework/ui/PopupMenu.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/text/Text.h"
#include "framework/text/TextList.h"
#include "framework/ui/OwnerBlock.h"
#include "framework/ui/Ui_p.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QListView>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The rows of one fill of the list. Rows can only be appended; removing
// them starts a new list instead. So whatever the combo box last took (a
// list and how many of its first rows) stays as it was until it takes the
// next change, and a refill of many rows copies none of them.
using Rows = TextList;

// The rows and the selection live here, so that the control answers also
// once its window has closed and its widget is gone.
struct RowState {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    int32_t listIndex = -1;
    // Rows or selection changed since the combo box last took them.
    bool widgetBehind = false;
};

// The rows as the combo box and every other reader of its model see them:
// the first rows of a list, as many as there were when the box last caught
// up. Its count and its texts always describe the same rows, however the
// control's rows have changed since. It converts only the rows that are
// read, and holds no copy of its own.
class RowModel final : public QAbstractListModel {
public:
    explicit RowModel(QObject* parent)
        : QAbstractListModel(parent)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || index.row() >= m_count)
            return {};
        // A row is a file's name, shown whole as every text shows a name, so
        // that rows of different names never read alike; the control's Text
        // stays the row's own bytes.
        return ui_detail::toQString(VisibleText((*m_rows)[size_t(index.row())]));
    }

    // Shows the control's rows as they are now, in one reset however many
    // rows came or went; nothing when they are the rows already shown.
    void show(const std::shared_ptr<const Rows>& rows)
    {
        if (rows == m_rows && size_t(m_count) == rows->size())
            return;
        beginResetModel();
        m_rows = rows;
        m_count = int(rows->size());
        endResetModel();
    }

private:
    std::shared_ptr<const Rows> m_rows = std::make_shared<const Rows>();
    int m_count = 0;
};

// The application's style, except that the rows drop down as a list below
// the box. Opened as a popup over the box, the list would first measure the
// width and height of every row, which takes long with many rows.
class DropDownStyle final : public QProxyStyle {
public:
    int styleHint(
        StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

const QEvent::Type CatchUpEvent = QEvent::Type(QEvent::registerEventType());

class RowComboBox final : public QComboBox {
public:
    explicit RowComboBox(std::shared_ptr<RowState> state)
        : m_state(std::move(state))
        , m_model(new RowModel(this))
    {
        // Measuring every row for the box's size hint would cost as much as
        // the rows themselves; the box has a fixed size anyway.
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        auto* style = new DropDownStyle;
        style->setParent(this);
        setStyle(style);
        setModel(m_model);
        m_state->widgetBehind = true;
        catchUp();
    }

    // Hands the rows and the selection over to the box. The program's own
    // changes are no Change event, so the box's signals stay quiet.
    void catchUp()
    {
        if (!m_state->widgetBehind)
            return;
        m_state->widgetBehind = false;
        const QSignalBlocker blocker(this);
        m_model->show(m_state->rows);
        setCurrentIndex(m_state->listIndex);
    }

    void showPopup() override
    {
        // A blocked box opens no list to choose from, whoever asks (an
        // accessibility action presses it without any input event).
        if (ui_detail::OwnerBlock::blocks(this))
            return;
        catchUp();
        if (auto* list = qobject_cast<QListView*>(view())) {
            // Rows of one font and no icons are all as high as the first, so
            // the list need not measure each of many rows to open. A row
            // wider than the screen cannot show whole on one line, and the
            // part that gives way may be the very part where two names
            // differ: then rows wrap, and are measured each, a little at a
            // time, so that a long list opens at once all the same.
            const bool wrap = widestRow() + textMargin() > screenArea().width();
            list->setUniformItemSizes(!wrap);
            list->setWordWrap(wrap);
            list->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideMiddle);
            list->setLayoutMode(wrap ? QListView::Batched : QListView::SinglePass);
            list->setResizeMode(wrap ? QListView::Adjust : QListView::Fixed);
        }
        QComboBox::showPopup();
        widenListToItsRows();
    }

protected:
    // A row shows a whole name. Where the box is too narrow for the chosen
    // one, it gives way in the middle, as the rows of the open list do, so
    // that its ending (".exe") stays in sight; the box would otherwise cut
    // the ending off.
    void initStyleOption(QStyleOptionComboBox* option) const override
    {
        QComboBox::initStyleOption(option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this);
        option->currentText = fontMetrics().elidedText(option->currentText, Qt::ElideMiddle, field.width());
    }

    bool event(QEvent* event) override
    {
        if (event->type() == CatchUpEvent) {
            catchUp();
            return true;
        }
        // A box that comes into view shows the current rows, and input that
        // reaches it before the loop reaches the catch-up (a click, a key)
        // acts on them. Everything else, a paint above all, works on the rows
        // the box has: taking new ones while painting would change the model
        // under the box and its list in the middle of drawing them, and the
        // catch-up repaints them anyway.
        if (event->type() == QEvent::Show || event->isInputEvent())
            catchUp();
        return QComboBox::event(event);
    }

private:
    // The dropped-down list is as wide as the box, and names that are longer
    // than the box would give way in the middle, which is where two long
    // names may differ. So the list widens to its widest row, as far as the
    // screen allows, keeping its left edge under the box where it can.
    void widenListToItsRows()
    {
        QWidget* list = view() ? view()->window() : nullptr;
        if (!list || list == window() || !list->isVisible())
            return;
        // What the list takes beside a row's text: its frame, a scroll bar
        // where one shows, and the margins of a row.
        const int around = list->width() - view()->viewport()->width() + textMargin();
        const int wanted = widestRow() + around;
        if (wanted <= list->width())
            return;
        const QRect room = screenArea();
        QRect wider = list->geometry();
        wider.setWidth(std::min(wanted, room.width()));
        if (wider.right() > room.right())
            wider.moveRight(room.right());
        if (wider.left() < room.left())
            wider.moveLeft(room.left());
        list->setGeometry(wider);
    }

    // What a row takes beside its text: the margins of a row.
    // A pixel more on either side, for the rounding of a measured width.
    int textMargin() const
    {
        return 2 * (view()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view()) + 2);
    }

    // The part of the box's screen that windows may take.
    QRect screenArea() const { return screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768); }

    // The width of the widest row as the list shows it. Rows are only ever
    // appended to a list, so only rows new since the last opening are
    // measured; a name of plain printable ASCII, as most are, is measured by
    // adding up its characters' advances, which costs next to nothing for
    // many rows (kerning only ever narrows such a text a little).
    int widestRow()
    {
        const std::shared_ptr<const Rows> rows = m_state->rows;
        const size_t count = std::min(rows->size(), size_t(m_model->rowCount()));
        const QFont shownIn = view()->font();
        const QFontMetricsF metrics(shownIn);
        if (rows != m_measuredRows || shownIn != m_measuredFont) {
            m_measuredRows = rows;
            m_measuredFont = shownIn;
            m_measuredCount = 0;
            m_widest = 0;
            // Each character's advance as it stands in a run of text, where
            // the font may round it, rather than alone.
            for (char c = ' '; c < 0x7F; ++c)
                m_asciiAdvance[size_t(c)] = metrics.horizontalAdvance(QString(64, QLatin1Char(c))) / 64;
        }
        for (; m_measuredCount < count; ++m_measuredCount) {
            const std::string_view row = (*rows)[m_measuredCount];
            qreal width = 0;
            if (ShowsUnescaped(row)) {
                for (const char c : row)
                    width += m_asciiAdvance[size_t(c)];
            } else {
                width = metrics.horizontalAdvance(ui_detail::toQString(VisibleText(row)));
            }
            m_widest = std::max(m_widest, int(std::ceil(width)) + 1);
        }
        return m_widest;
    }

    std::shared_ptr<RowState> m_state;
    RowModel* m_model;
    std::shared_ptr<const Rows> m_measuredRows;
    QFont m_measuredFont;
    size_t m_measuredCount = 0;
    int m_widest = 0;
    std::array<qreal, 128> m_asciiAdvance {};
};

RowComboBox* comboOf(QWidget* widget) { return dynamic_cast<RowComboBox*>(widget); }

} // namespace

struct PopupMenu::Private {
    std::shared_ptr<RowState> state = std::make_shared<RowState>();
    std::string dataSource;
    std::string dataField;
};

PopupMenu::PopupMenu()
    : d(std::make_unique<Private>())
{
}

PopupMenu::~PopupMenu() = default;

const ClassRecord& PopupMenu::Lookup() { return RuntimeClassRecordFor<PopupMenu>("PopupMenu", RectControl::Lookup()); }

const PropertyTable* PopupMenu::propertyTable() const
{
    using ui_detail::addProperty;
    static const PropertyTable table = [base = RectControl::propertyTable()] {
        PropertyTable t(base);
        t.addString<PopupMenu>("InitialValue", &PopupMenu::setInitialValue);
        t.addInteger<PopupMenu>("ListIndex", &PopupMenu::setListIndex);
        addTextStyleProperties(t);
        addProperty<PopupMenu, std::string>(
            t, "DataSource", [](PopupMenu& p, const std::string& v) { p.d->dataSource = v; });
        addProperty<PopupMenu, std::string>(
            t, "DataField", [](PopupMenu& p, const std::string& v) { p.d->dataField = v; });
        return t;
    }();
    return &table;
}

// The combo box catches up once, when the event loop next reaches it, however
// many changes come before that.
void PopupMenu::widgetFallsBehind()
{
    RowState& state = *d->state;
    if (state.widgetBehind)
        return;
    state.widgetBehind = true;
    if (QWidget* combo = comboOf(widget()))
        QCoreApplication::postEvent(combo, new QEvent(CatchUpEvent));
}

void PopupMenu::AddRow(const std::string& text)
{
    d->state->rows->append(text);
    widgetFallsBehind();
}

void PopupMenu::DeleteAllRows()
{
    // A new list, so that the rows the combo box shows stay whole until it
    // takes these.
    d->state->rows = std::make_shared<Rows>();
    d->state->listIndex = -1;
    widgetFallsBehind();
}

int32_t PopupMenu::ListCount() const { return static_cast<int32_t>(d->state->rows->size()); }

std::string PopupMenu::List(int32_t row) const
{
    if (row < 0 || row >= ListCount())
        return "";
    return std::string((*d->state->rows)[size_t(row)]);
}

int32_t PopupMenu::ListIndex() const { return d->state->listIndex; }

void PopupMenu::setListIndex(int32_t row)
{
    d->state->listIndex = (row >= 0 && row < ListCount()) ? row : -1;
    widgetFallsBehind();
}

std::string PopupMenu::Text() const { return List(d->state->listIndex); }

void PopupMenu::setInitialValue(const std::string& rows)
{
    m_initialValue = rows;
    // One row per line; CR, LF and CRLF all end a line, and a line end at
    // the very end adds no empty row.
    const int32_t selected = d->state->listIndex;
    DeleteAllRows();
    size_t start = 0;
    while (start < rows.size()) {
        size_t end = rows.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = rows.size();
        AddRow(rows.substr(start, end - start));
        if (end < rows.size() && rows[end] == '\r' && end + 1 < rows.size() && rows[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    setListIndex(selected);
}

void PopupMenu::setTextUnit(uint8_t unit)
{
    m_textUnit = unit;
    applyFont();
}

QWidget* PopupMenu::createWidget()
{
    auto* combo = new RowComboBox(d->state);
    // Only the user's choice of another row is a Change; the program's own
    // changes are made with the signals blocked.
    const WeakRef<PopupMenu> weakSelf = std::static_pointer_cast<PopupMenu>(weak_from_this().lock());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [weakSelf, combo](int index) {
        const Ref<PopupMenu> self = weakSelf.lock();
        if (!self)
            return;
        if (self->isBlocked()) {
            // Whatever chose the row (an accessibility action, a program
            // setting the box's index), a blocked control keeps its
            // selection: what the user sees stays what the window's
            // handlers will later read.
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(self->d->state->listIndex);
            return;
        }
        self->d->state->listIndex = index;
        self->deliverEvent(ChangeEvent);
    });
    return combo;
}
