/*
 * Implements a static text control whose state lives in a Private block, so its values can be set
 * before any QLabel exists. The property table extends RectControl's and routes each design-time
 * property into that block. Text, TextAlign, Multiline and Selectable also update the widget at
 * once, while TextColor, Transparent, DataSource and DataField are only stored here. createWidget
 * builds a plain-text QLabel from the stored text, and applyWidgetProperties copies alignment,
 * wrapping and selection onto it whenever one exists.
 */
#include "framework/ui/Label.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Ui_p.h"

#include <QLabel>

struct Label::Private {
    std::string text;
    int32_t textAlign = 0;
    Color textColor { 0, 0, 0 };
    bool multiline = false;
    bool selectable = false;
    bool transparent = false;
    std::string dataSource;
    std::string dataField;
};

namespace {

QLabel* labelOf(QWidget* widget) { return qobject_cast<QLabel*>(widget); }

} // namespace

Label::Label()
    : d(std::make_unique<Private>())
{
}

Label::~Label() = default;

const ClassRecord& Label::Lookup() { return RuntimeClassRecordFor<Label>("Label", RectControl::Lookup()); }

const PropertyTable* Label::propertyTable() const
{
    using ui_detail::addProperty;
    using S = std::string;
    // Built once, on the first call, and shared by every label; the base table is captured so the
    // label's entries sit on top of RectControl's.
    static const PropertyTable table = [base = RectControl::propertyTable()] {
        PropertyTable t(base);
        t.addString<Label>("Text", &Label::setText);
        addProperty<Label, int32_t>(t, "TextAlign", [](Label& l, int32_t v) {
            l.d->textAlign = v;
            l.applyWidgetProperties();
        });
        addProperty<Label, Color>(t, "TextColor", [](Label& l, Color v) { l.d->textColor = v; });
        addProperty<Label, bool>(t, "Multiline", [](Label& l, bool v) {
            l.d->multiline = v;
            l.applyWidgetProperties();
        });
        addProperty<Label, bool>(t, "Selectable", [](Label& l, bool v) {
            l.d->selectable = v;
            l.applyWidgetProperties();
        });
        addProperty<Label, bool>(t, "Transparent", [](Label& l, bool v) { l.d->transparent = v; });
        addTextStyleProperties(t);
        addProperty<Label, S>(t, "DataSource", [](Label& l, const S& v) { l.d->dataSource = v; });
        addProperty<Label, S>(t, "DataField", [](Label& l, const S& v) { l.d->dataField = v; });
        return t;
    }();
    return &table;
}

std::string Label::Text() const { return d->text; }

void Label::setText(const std::string& text)
{
    d->text = text;
    // Before the widget exists labelOf gives null, so only the stored text changes and
    // createWidget shows it later.
    if (QLabel* label = labelOf(widget()))
        label->setText(ui_detail::toQString(text));
}

void Label::setTextUnit(uint8_t unit)
{
    m_textUnit = unit;
    applyFont();
}

int32_t Label::TextAlign() const { return d->textAlign; }

QWidget* Label::createWidget()
{
    auto* label = new QLabel;
    // The text is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(ui_detail::toQString(d->text));
    return label;
}

bool Label::wantsFocus() const { return false; }

void Label::applyWidgetProperties()
{
    QLabel* label = labelOf(widget());
    // With no QLabel yet there is nothing to update; the values stay in d.
    if (!label)
        return;
    // TextAlign 0 left, 1 centre, 2 right.
    Qt::Alignment horizontal = Qt::AlignLeft;
    // Any other value, such as 3 or -1, keeps left alignment.
    if (d->textAlign == 1)
        horizontal = Qt::AlignHCenter;
    else if (d->textAlign == 2)
        horizontal = Qt::AlignRight;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setWordWrap(d->multiline);
    label->setTextInteractionFlags(d->selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}
