#include "shell/restart_widget.h"

#include <QVBoxLayout>

namespace tavrolo::shell {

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
        m_root->deleteLater();
    }
    m_root = m_builder(this);
    layout()->addWidget(m_root);
}

} // namespace tavrolo::shell
