/*
 * Builds the root widget through a stored builder and swaps it on each rebuild, while a file-wide
 * value carries the return destination across.
 */
#include "shell/restart_widget.h"

#include <QVBoxLayout>

namespace tavrolo::shell {

namespace {
AppRestartReturnTo pendingReturn = AppRestartReturnTo::None;
}

RestartWidget::RestartWidget(Builder builder, QWidget *parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void RestartWidget::rebuild()
{
    if (m_root) {
        layout()->removeWidget(m_root);
        // Deletion waits for the event loop, so a handler of the old root may itself start the
        // rebuild.
        m_root->deleteLater();
    }
    m_root = m_builder(this);
    layout()->addWidget(m_root);
}

void RestartWidget::setPendingReturn(AppRestartReturnTo returnTo)
{
    pendingReturn = returnTo;
}

AppRestartReturnTo RestartWidget::consumePendingReturn()
{
    return std::exchange(pendingReturn, AppRestartReturnTo::None);
}

} // namespace tavrolo::shell
