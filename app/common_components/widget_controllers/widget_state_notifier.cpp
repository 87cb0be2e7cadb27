/*
 * Keeps the widget spec and the connections made by mirror(), and stops all notifications once
 * disposed.
 */
#include "common_components/widget_controllers/widget_state_notifier.h"

namespace tavrolo::widget_controllers {

WidgetStateNotifier::WidgetStateNotifier(widget_spec::TavroloWidgetSpecV2 spec, QObject *parent)
    : QObject(parent)
    , m_spec(std::move(spec))
{}

WidgetStateNotifier::~WidgetStateNotifier()
{
    // The subclass's fields are already gone.
    dispose();
}

void WidgetStateNotifier::updateWidget(widget_spec::TavroloWidgetSpecV2 spec)
{
    // After dispose() a new spec is dropped without being stored.
    if (m_disposed || spec == m_spec)
        return;
    m_spec = std::move(spec);
    emit changed();
}

// A second call finds no subscriptions left, so a subclass may dispose early although the
// destructor calls this again.
void WidgetStateNotifier::dispose()
{
    for (const QMetaObject::Connection &subscription : m_subscriptions)
        disconnect(subscription);
    m_subscriptions.clear();
    m_disposed = true;
}

} // namespace tavrolo::widget_controllers
