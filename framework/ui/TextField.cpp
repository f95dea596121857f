/*
 * Keeps every design-time property of a one-line text field in a private struct and mirrors part
 * of it onto a QLineEdit once one exists. The property table's setters write into that struct;
 * Border, Password, CueText, ReadOnly, LimitText and Alignment also call applyWidgetProperties to
 * push the values to the edit. The text flows both ways: setText writes it into the edit with
 * signals blocked, and createWidget seeds the edit from the stored text and copies the user's
 * edits back.
 */
#include "framework/ui/TextField.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Ui_p.h"

#include <QLineEdit>
#include <QSignalBlocker>

// Every design-time property of a text field is kept here; the text is
// kept too, so that it can be read once the window has closed.
struct TextField::Private {
    std::string text;
    bool border = true;
    bool password = false;
    bool useFocusRing = true;
    Color textColor { 0, 0, 0 };
    Color backColor { 255, 255, 255 };
    std::string format;
    std::string cueText;
    std::string mask;
    bool readOnly = false;
    int32_t limitText = 0;
    bool acceptTabs = false;
    int32_t alignment = 0;
    bool automaticallyCheckSpelling = false;
    std::string dataSource;
    std::string dataField;
};

namespace {

QLineEdit* editOf(QWidget* widget) { return qobject_cast<QLineEdit*>(widget); }

} // namespace

TextField::TextField()
    : d(std::make_unique<Private>())
{
}

TextField::~TextField() = default;

const ClassRecord& TextField::Lookup() { return RuntimeClassRecordFor<TextField>("TextField", RectControl::Lookup()); }

const PropertyTable* TextField::propertyTable() const
{
    using ui_detail::addProperty;
    using S = std::string;
    // Built once and shared by every TextField; it starts as a copy of RectControl's table, so the
    // inherited properties stay settable.
    static const PropertyTable table = [base = RectControl::propertyTable()] {
        PropertyTable t(base);
        addProperty<TextField, bool>(t, "Border", [](TextField& f, bool v) {
            f.d->border = v;
            f.applyWidgetProperties();
        });
        addProperty<TextField, bool>(t, "Password", [](TextField& f, bool v) {
            f.d->password = v;
            f.applyWidgetProperties();
        });
        // Setters that do not call applyWidgetProperties only record the value; the line edit is
        // not changed by them here.
        addProperty<TextField, bool>(t, "UseFocusRing", [](TextField& f, bool v) { f.d->useFocusRing = v; });
        addProperty<TextField, Color>(t, "TextColor", [](TextField& f, Color v) { f.d->textColor = v; });
        addProperty<TextField, Color>(t, "BackColor", [](TextField& f, Color v) { f.d->backColor = v; });
        addProperty<TextField, S>(t, "Format", [](TextField& f, const S& v) { f.d->format = v; });
        addTextStyleProperties(t);
        addProperty<TextField, S>(t, "CueText", [](TextField& f, const S& v) {
            f.d->cueText = v;
            f.applyWidgetProperties();
        });
        // Goes through setText, so a value set while the edit exists also reaches the widget.
        t.addString<TextField>("Text", &TextField::setText);
        addProperty<TextField, S>(t, "Mask", [](TextField& f, const S& v) { f.d->mask = v; });
        addProperty<TextField, bool>(t, "ReadOnly", [](TextField& f, bool v) {
            f.d->readOnly = v;
            f.applyWidgetProperties();
        });
        addProperty<TextField, int32_t>(t, "LimitText", [](TextField& f, int32_t v) {
            f.d->limitText = v;
            f.applyWidgetProperties();
        });
        addProperty<TextField, bool>(t, "AcceptTabs", [](TextField& f, bool v) { f.d->acceptTabs = v; });
        addProperty<TextField, int32_t>(t, "Alignment", [](TextField& f, int32_t v) {
            f.d->alignment = v;
            f.applyWidgetProperties();
        });
        addProperty<TextField, bool>(
            t, "AutomaticallyCheckSpelling", [](TextField& f, bool v) { f.d->automaticallyCheckSpelling = v; });
        addProperty<TextField, S>(t, "DataSource", [](TextField& f, const S& v) { f.d->dataSource = v; });
        addProperty<TextField, S>(t, "DataField", [](TextField& f, const S& v) { f.d->dataField = v; });
        return t;
    }();
    return &table;
}

std::string TextField::Text() const { return d->text; }

void TextField::setText(const std::string& text)
{
    d->text = text;
    if (QLineEdit* edit = editOf(widget())) {
        // Without the blocker, textChanged would fire and the handler from createWidget would
        // write the same text back into d->text.
        const QSignalBlocker blocker(edit);
        edit->setText(ui_detail::toQString(text));
    }
}

void TextField::setTextUnit(uint8_t unit)
{
    m_textUnit = unit;
    applyFont();
}

bool TextField::Password() const { return d->password; }
bool TextField::ReadOnly() const { return d->readOnly; }
int32_t TextField::LimitText() const { return d->limitText; }
const std::string& TextField::CueText() const { return d->cueText; }
int32_t TextField::Alignment() const { return d->alignment; }

void TextField::applyWidgetProperties()
{
    // Before createWidget has run there is no edit; the values stay in d until this is called
    // again.
    QLineEdit* edit = editOf(widget());
    if (!edit)
        return;
    edit->setFrame(d->border);
    edit->setEchoMode(d->password ? QLineEdit::Password : QLineEdit::Normal);
    edit->setReadOnly(d->readOnly);
    // LimitText 0 means no limit: Qt's own, the largest length it allows.
    edit->setMaxLength(d->limitText > 0 ? d->limitText : 32767);
    edit->setPlaceholderText(ui_detail::toQString(d->cueText));
    // Alignment 0 is the default (left), 1 left, 2 centre, 3 right.
    Qt::Alignment horizontal = Qt::AlignLeft;
    // Any value other than 2 or 3 (0, 1 or an out-of-range 7) leaves the text left-aligned.
    if (d->alignment == 2)
        horizontal = Qt::AlignHCenter;
    else if (d->alignment == 3)
        horizontal = Qt::AlignRight;
    edit->setAlignment(horizontal | Qt::AlignVCenter);
}

QWidget* TextField::createWidget()
{
    auto* edit = new QLineEdit;
    edit->setText(ui_detail::toQString(d->text));
    // A weak reference, so the connection never keeps the TextField alive; if the object is not
    // owned by a shared pointer, the reference is empty and edits are not stored.
    const WeakRef<TextField> weakSelf = std::static_pointer_cast<TextField>(weak_from_this().lock());
    // With the edit as context object, the connection ends when the edit is destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [weakSelf](const QString& text) {
        // After the TextField is gone, typing still changes the edit but is recorded nowhere.
        if (const Ref<TextField> self = weakSelf.lock())
            self->d->text = ui_detail::toStdString(text);
    });
    return edit;
}
