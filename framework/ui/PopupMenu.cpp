#include "framework/ui/PopupMenu.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Ui_p.h"

#include <QComboBox>
#include <QSignalBlocker>

// The rows and the selection live here, so that the control answers also
// once its window has closed and its widget is gone; the combo box mirrors
// them.
struct PopupMenu::Private {
    std::vector<std::string> rows;
    int32_t listIndex = -1;
    std::string dataSource;
    std::string dataField;
};

namespace {

QComboBox* comboOf(QWidget* widget) { return qobject_cast<QComboBox*>(widget); }

} // namespace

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

void PopupMenu::AddRow(const std::string& text)
{
    d->rows.push_back(text);
    if (QComboBox* combo = comboOf(widget())) {
        // Qt selects the first row added to an empty box; a popup menu keeps
        // its selection as it was.
        const QSignalBlocker blocker(combo);
        combo->addItem(ui_detail::toQString(text));
        combo->setCurrentIndex(d->listIndex);
    }
}

void PopupMenu::DeleteAllRows()
{
    d->rows.clear();
    d->listIndex = -1;
    if (QComboBox* combo = comboOf(widget())) {
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
}

int32_t PopupMenu::ListCount() const { return static_cast<int32_t>(d->rows.size()); }

std::string PopupMenu::List(int32_t row) const
{
    if (row < 0 || row >= ListCount())
        return "";
    return d->rows[size_t(row)];
}

int32_t PopupMenu::ListIndex() const { return d->listIndex; }

void PopupMenu::setListIndex(int32_t row)
{
    d->listIndex = (row >= 0 && row < ListCount()) ? row : -1;
    if (QComboBox* combo = comboOf(widget())) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(d->listIndex);
    }
}

std::string PopupMenu::Text() const { return List(d->listIndex); }

void PopupMenu::setInitialValue(const std::string& rows)
{
    m_initialValue = rows;
    // One row per line; CR, LF and CRLF all end a line, and a line end at
    // the very end adds no empty row.
    const int32_t selected = d->listIndex;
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
    auto* combo = new QComboBox;
    for (const std::string& row : d->rows)
        combo->addItem(ui_detail::toQString(row));
    combo->setCurrentIndex(d->listIndex);
    // Only the user's choice of another row is a Change; the program's own
    // changes are made with the signals blocked.
    const WeakRef<PopupMenu> weakSelf = std::static_pointer_cast<PopupMenu>(weak_from_this().lock());
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [weakSelf](int index) {
        const Ref<PopupMenu> self = weakSelf.lock();
        if (!self)
            return;
        self->d->listIndex = index;
        self->deliverEvent(ChangeEvent);
    });
    return combo;
}
