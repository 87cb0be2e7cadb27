#include "ui_kit/kit/overlay/dismiss_guard.h"

#include <QObject>
#include <QWidget>

namespace tavrolo::kit {

namespace {

/// Names the guards among the other children of a widget (the class has no meta-object of its
/// own, so a typed child search would take any child for one).
const QString guardName = QStringLiteral("tavroloDismissGuard");

/// The guard, held by the widget it guards.
class DismissGuard final : public QObject
{
public:
    DismissGuard(std::function<bool()> guard, QObject *parent)
        : QObject(parent)
        , m_guard(std::move(guard))
    {
        setObjectName(guardName);
    }

    [[nodiscard]] bool allows() const { return !m_guard || m_guard(); }

    void replace(std::function<bool()> guard) { m_guard = std::move(guard); }

private:
    std::function<bool()> m_guard;
};

} // namespace

void setDismissGuard(QWidget *content, std::function<bool()> guard)
{
    if (!content)
        return;
    if (auto *held = dynamic_cast<DismissGuard *>(
            content->findChild<QObject *>(guardName, Qt::FindDirectChildrenOnly))) {
        held->replace(std::move(guard));
        return;
    }
    new DismissGuard(std::move(guard), content);
}

bool userMayDismiss(const QWidget *surface)
{
    if (!surface)
        return true;
    for (const QObject *child : surface->findChildren<QObject *>(guardName)) {
        const auto *guard = dynamic_cast<const DismissGuard *>(child);
        if (guard && !guard->allows())
            return false;
    }
    return true;
}

} // namespace tavrolo::kit
