/*
 * BevelButton keeps its design-time values in a private struct and fills them through a property
 * table of named setters. Only the caption, CaptionAlign, Bevel, HasBackColor, BackColor and
 * AcceptFocus change the widget; every other value is stored and read back. Each setter applies
 * its value at once when a widget exists; applyWidgetProperties returns without effect while there
 * is none. createWidget builds a QPushButton whose clicks come back as ActionEvent.
 */
#include "framework/ui/BevelButton.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Ui_p.h"

#include <QPushButton>

// Design-time values with no visible effect here are kept as given.
struct BevelButton::Private {
    // 3 centres the caption; applyWidgetProperties treats any value other than 0, 1 or 2 the same
    // way.
    int32_t captionAlign = 3;
    int32_t captionPlacement = 1;
    int32_t captionDelta = 0;
    int32_t iconAlign = 0;
    int32_t iconDX = 0;
    int32_t iconDY = 0;
    int32_t bevel = 0;
    int32_t hasMenu = 0;
    bool hasBackColor = false;
    Color backColor { 255, 255, 255 };
    Color textColor { 0, 0, 0 };
    bool value = false;
    int32_t menuValue = 0;
    int32_t buttonType = 0;
    bool acceptFocus = false;
};

namespace {

// Null when no widget exists yet or the widget is not a QPushButton, so callers test it before
// use.
QPushButton* buttonOf(QWidget* widget) { return qobject_cast<QPushButton*>(widget); }

} // namespace

BevelButton::BevelButton()
    : d(std::make_unique<Private>())
{
}

BevelButton::~BevelButton() = default;

const ClassRecord& BevelButton::Lookup()
{
    return RuntimeClassRecordFor<BevelButton>("BevelButton", RectControl::Lookup());
}

const PropertyTable* BevelButton::propertyTable() const
{
    using ui_detail::addProperty;
    // Built once and shared by every BevelButton: a copy of RectControl's table with this class's
    // names added.
    static const PropertyTable table = [base = RectControl::propertyTable()] {
        PropertyTable t(base);
        t.addString<BevelButton>("Caption", &BevelButton::setCaption);
        addProperty<BevelButton, int32_t>(t, "CaptionAlign", [](BevelButton& b, int32_t v) {
            b.d->captionAlign = v;
            b.applyWidgetProperties();
        });
        // Stored only; this and the other setters without applyWidgetProperties leave the widget
        // as it is.
        addProperty<BevelButton, int32_t>(
            t, "CaptionPlacement", [](BevelButton& b, int32_t v) { b.d->captionPlacement = v; });
        addProperty<BevelButton, int32_t>(t, "CaptionDelta", [](BevelButton& b, int32_t v) { b.d->captionDelta = v; });
        addProperty<BevelButton, int32_t>(t, "IconAlign", [](BevelButton& b, int32_t v) { b.d->iconAlign = v; });
        addProperty<BevelButton, int32_t>(t, "IconDX", [](BevelButton& b, int32_t v) { b.d->iconDX = v; });
        addProperty<BevelButton, int32_t>(t, "IconDY", [](BevelButton& b, int32_t v) { b.d->iconDY = v; });
        addProperty<BevelButton, int32_t>(t, "Bevel", [](BevelButton& b, int32_t v) {
            b.d->bevel = v;
            b.applyWidgetProperties();
        });
        addProperty<BevelButton, int32_t>(t, "HasMenu", [](BevelButton& b, int32_t v) { b.d->hasMenu = v; });
        addProperty<BevelButton, bool>(t, "HasBackColor", [](BevelButton& b, bool v) {
            b.d->hasBackColor = v;
            b.applyWidgetProperties();
        });
        addProperty<BevelButton, Color>(t, "BackColor", [](BevelButton& b, Color v) {
            b.d->backColor = v;
            b.applyWidgetProperties();
        });
        addProperty<BevelButton, Color>(t, "TextColor", [](BevelButton& b, Color v) { b.d->textColor = v; });
        addProperty<BevelButton, bool>(t, "Value", [](BevelButton& b, bool v) { b.d->value = v; });
        addProperty<BevelButton, int32_t>(t, "MenuValue", [](BevelButton& b, int32_t v) { b.d->menuValue = v; });
        addProperty<BevelButton, int32_t>(t, "ButtonType", [](BevelButton& b, int32_t v) { b.d->buttonType = v; });
        addProperty<BevelButton, bool>(t, "AcceptFocus", [](BevelButton& b, bool v) {
            b.d->acceptFocus = v;
            b.applyFocusPolicy();
        });
        addTextStyleProperties(t);
        return t;
    }();
    return &table;
}

void BevelButton::setCaption(const std::string& caption)
{
    // Kept even without a widget, so that createWidget can give a later widget the same text.
    m_caption = caption;
    if (QPushButton* button = buttonOf(widget()))
        button->setText(ui_detail::toQString(caption));
}

void BevelButton::setTextUnit(uint8_t unit)
{
    m_textUnit = unit;
    applyFont();
}

int32_t BevelButton::Bevel() const { return d->bevel; }
int32_t BevelButton::CaptionAlign() const { return d->captionAlign; }
bool BevelButton::HasBackColor() const { return d->hasBackColor; }
Color BevelButton::BackColor() const { return d->backColor; }
Color BevelButton::TextColor() const { return d->textColor; }
bool BevelButton::AcceptFocus() const { return d->acceptFocus; }

bool BevelButton::wantsFocus() const { return d->acceptFocus; }

QWidget* BevelButton::createWidget()
{
    auto* button = new QPushButton;
    button->setText(ui_detail::toQString(m_caption));
    // Without this, Qt may make the button the dialog's default when it takes focus, so that Enter
    // would press it.
    button->setAutoDefault(false);
    // A weak reference, so the connection does not keep the control alive. When no shared owner
    // exists, lock yields null and clicks deliver nothing.
    const WeakRef<BevelButton> weakSelf = std::static_pointer_cast<BevelButton>(weak_from_this().lock());
    QObject::connect(button, &QPushButton::clicked, button, [weakSelf] {
        if (const Ref<BevelButton> self = weakSelf.lock())
            self->deliverEvent(ActionEvent);
    });
    return button;
}

void BevelButton::applyWidgetProperties()
{
    QPushButton* button = buttonOf(widget());
    if (!button)
        return;
    // Bevel 0 is the flat, small bevel (the drop target inside its frame);
    // the larger bevels are ordinary raised buttons.
    button->setFlat(d->bevel == 0);
    // CaptionAlign 3 centres the caption, as Qt does by default; 0 and 1 put
    // it at the left, 2 at the right.
    QString style;
    // For example, CaptionAlign 2 yields the sheet "QPushButton { text-align: right; }";
    // CaptionAlign 3 leaves the sheet empty.
    if (d->captionAlign == 0 || d->captionAlign == 1)
        style += QStringLiteral("text-align: left;");
    else if (d->captionAlign == 2)
        style += QStringLiteral("text-align: right;");
    // An empty QString removes any sheet an earlier alignment set.
    button->setStyleSheet(style.isEmpty() ? QString() : QStringLiteral("QPushButton { %1 }").arg(style));
    // Without a colour of its own the button keeps the toolkit's colours.
    QPalette palette;
    if (d->hasBackColor)
        palette.setColor(QPalette::Button, ui_detail::toQColor(d->backColor));
    button->setPalette(palette);
    // Qt paints the palette's button colour behind the button only while this is on.
    button->setAutoFillBackground(d->hasBackColor);
}
