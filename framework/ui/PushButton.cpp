/*
 * Keeps a push button's caption and its Default and Cancel flags in fields, and copies each one to
 * the Qt button whenever that widget exists. Before the widget is made, the setters only store the
 * value. createWidget then applies the stored caption and Default flag, and turns each click into
 * the Action event. The property table adds this class's entries to RectControl's table.
 */
#include "framework/ui/PushButton.h"

#include "framework/runtime/ClassRecord.h"
#include "framework/ui/Ui_p.h"

#include <QPointer>
#include <QPushButton>
#include <QShortcut>

struct PushButton::Private {
    int32_t buttonStyle = 0;
    // The Escape key of a Cancel button; it lives with the button.
    QPointer<QShortcut> cancelKey;
};

namespace {

// Null when no widget has been made yet, so each setter then just records its value.
QPushButton* buttonOf(QWidget* widget) { return qobject_cast<QPushButton*>(widget); }

} // namespace

PushButton::PushButton()
    : d(std::make_unique<Private>())
{
}

PushButton::~PushButton() = default;

const ClassRecord& PushButton::Lookup()
{
    return RuntimeClassRecordFor<PushButton>("PushButton", RectControl::Lookup());
}

const PropertyTable* PushButton::propertyTable() const
{
    using ui_detail::addProperty;
    // Built once, on the first call, and shared by every PushButton afterwards.
    static const PropertyTable table = [base = RectControl::propertyTable()] {
        PropertyTable t(base);
        t.addString<PushButton>("Caption", &PushButton::setCaption);
        t.addBoolean<PushButton>("Default", &PushButton::setDefault);
        t.addBoolean<PushButton>("Cancel", &PushButton::setCancel);
        addProperty<PushButton, int32_t>(t, "ButtonStyle", [](PushButton& b, int32_t v) { b.d->buttonStyle = v; });
        addTextStyleProperties(t);
        return t;
    }();
    return &table;
}

void PushButton::setCaption(const std::string& caption)
{
    m_caption = caption;
    if (QPushButton* button = buttonOf(widget()))
        button->setText(ui_detail::toQString(caption));
}

void PushButton::setDefault(bool on)
{
    m_default = on;
    if (QPushButton* button = buttonOf(widget()))
        button->setDefault(on);
}

void PushButton::setCancel(bool on)
{
    m_cancel = on;
    QPushButton* button = buttonOf(widget());
    if (!button)
        return;
    // The QPointer turns null once the shortcut is deleted, either here or together with its
    // button. A later setCancel(true) then makes a fresh shortcut instead of keeping a dangling
    // one.
    if (on && !d->cancelKey) {
        // Escape presses the Cancel button while its window is active.
        d->cancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), button);
        d->cancelKey->setContext(Qt::WindowShortcut);
        QObject::connect(d->cancelKey.data(), &QShortcut::activated, button, &QPushButton::animateClick);
    } else if (!on && d->cancelKey) {
        delete d->cancelKey.data();
    }
}

void PushButton::setTextUnit(uint8_t unit)
{
    m_textUnit = unit;
    applyFont();
}

QWidget* PushButton::createWidget()
{
    auto* button = new QPushButton;
    button->setText(ui_detail::toQString(m_caption));
    // Only a Default button answers Return; Qt would otherwise let any
    // focused button in a dialog window take it.
    button->setAutoDefault(false);
    button->setDefault(m_default);
    // A weak reference, so the connection does not keep the control alive. Because the
    // connection's context is the button, it goes away with the button.
    const WeakRef<PushButton> weakSelf = std::static_pointer_cast<PushButton>(weak_from_this().lock());
    QObject::connect(button, &QPushButton::clicked, button, [weakSelf] {
        if (const Ref<PushButton> self = weakSelf.lock())
            self->deliverEvent(ActionEvent);
    });
    return button;
}
