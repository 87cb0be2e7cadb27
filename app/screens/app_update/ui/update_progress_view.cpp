/*
 * Shows a running download as a bar, a status line and a percentage. The service holds the values
 * and this view keeps no copy: any change notice leads to one refresh that reads them all again.
 */
#include "screens/app_update/ui/update_progress_view.h"

#include "app_update/app_update_service.h"
#include "app_update/update_rules.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::app_update {

UpdateProgressView::UpdateProgressView(AppUpdateService &service, QWidget *parent)
    : QWidget(parent)
    , m_service(service)
    , m_bar(new QProgressBar(this))
    , m_status(new QLabel(this))
    , m_percent(new QLabel(this))
{
    setObjectName(QStringLiteral("updateProgress"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Thousandths instead of percent let the bar move in finer steps: a progress of 0.4237 becomes
    // 424.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    m_status->setObjectName(QStringLiteral("updateProgressStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_percent->setObjectName(QStringLiteral("updateProgressPercent"));
    m_percent->setTextFormat(Qt::PlainText);
    column->addWidget(m_bar);
    column->addWidget(m_status);
    column->addWidget(m_percent);
    setMinimumWidth(320);
    // The two values are cast to their common notifier base so that one loop can connect both.
    for (runtime::RxNotifier *value :
         {static_cast<runtime::RxNotifier *>(&service.downloadProgress),
          static_cast<runtime::RxNotifier *>(&service.downloadStatus)})
        connect(value, &runtime::RxNotifier::changed, this, &UpdateProgressView::refresh);
    // Notices come only on later changes, so the first texts and bar position are set here.
    refresh();
}

void UpdateProgressView::refresh()
{
    // Read once, so that the bar and the percentage agree.
    const double progress = m_service.downloadProgress();
    m_bar->setValue(static_cast<int>(std::lround(progress * 1000)));
    m_status->setText(m_service.downloadStatus());
    m_percent->setText(downloadPercentText(progress));
}

} // namespace tavrolo::app_update
