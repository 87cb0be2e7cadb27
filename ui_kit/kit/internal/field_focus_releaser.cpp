#include "ui_kit/kit/internal/field_focus_releaser.h"

#include "ui_kit/kit/input/outline_field.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tavrolo::kit::internal {

namespace {
const QString releaserName = QStringLiteral("kit-field-focus-releaser");

OutlineField *fieldHolding(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *field = qobject_cast<OutlineField *>(widget))
            return field;
    }
    return nullptr;
}
} // namespace

void FieldFocusReleaser::ensureFor(QWidget *widget)
{
    QWidget *window = widget->window();
    if (window->findChild<FieldFocusReleaser *>(releaserName, Qt::FindDirectChildrenOnly))
        return;
    new FieldFocusReleaser(window);
}

FieldFocusReleaser::FieldFocusReleaser(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(releaserName);
    // Presses go to the widget under the pointer, so the filter watches the application and
    // keeps to the presses of its own window.
    qApp->installEventFilter(this);
}

bool FieldFocusReleaser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto *pressed = static_cast<QWidget *>(watched);
    if (pressed->window() != m_window)
        return false;
    QWidget *focused = QApplication::focusWidget();
    OutlineField *field = focused ? fieldHolding(focused) : nullptr;
    if (field && field->releasesFocusOnOutsideTap() && field->window() == m_window
        && fieldHolding(pressed) != field)
        focused->clearFocus();
    return false;
}

} // namespace tavrolo::kit::internal
