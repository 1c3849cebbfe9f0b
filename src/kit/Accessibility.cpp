#include "kit/Accessibility.h"

#include "kit/CheckRadioBox.h"
#include "kit/ShapeButton.h"
#include "kit/TextPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace dwell {

namespace {

constexpr const char* kDialogProperty = "dwellAccessibleDialog";

class ControlAccessible : public QAccessibleWidget {
public:
    ControlAccessible(HoverControl* control, QAccessible::Role role)
        : QAccessibleWidget(control, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        if (const auto* button = qobject_cast<const ShapeButton*>(widget()))
            return button->caption().simplified();
        if (const auto* box = qobject_cast<const CheckRadioBox*>(widget()))
            return box->caption();
        return {};
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (const auto* box = qobject_cast<const CheckRadioBox*>(widget())) {
            s.checkable = true;
            s.checked = box->checked();
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit static_cast<HoverControl*>(widget())->clicked();
    }
};

// A text box reads as a label with the text it shows.
class TextAccessible : public QAccessibleWidget {
public:
    explicit TextAccessible(TextPanel* box) : QAccessibleWidget(box, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        return TextPanel::shownText(static_cast<const TextPanel*>(widget())->text());
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* button = qobject_cast<ShapeButton*>(object))
        return new ControlAccessible(button, QAccessible::Button);
    if (auto* box = qobject_cast<CheckRadioBox*>(object))
        return new ControlAccessible(box, QAccessible::CheckBox);
    if (auto* text = qobject_cast<TextPanel*>(object))
        return new TextAccessible(text);
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->isWindow() && widget->property(kDialogProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Dialog);
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(factory);
}

void setAccessibleDialog(QWidget* window)
{
    window->setProperty(kDialogProperty, true);
    // An interface made before (while a screen reader listens) was made without the role.
    if (QAccessible::isActive())
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(window))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace dwell
