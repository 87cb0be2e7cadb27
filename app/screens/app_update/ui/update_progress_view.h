#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tavrolo::app_update {

class AppUpdateService;

/// The body of the download dialog: the bar, the status line and the percentage, redrawn on
/// every change of the service's download values.
class UpdateProgressView final : public QWidget
{
    Q_OBJECT

public:
    explicit UpdateProgressView(AppUpdateService &service, QWidget *parent = nullptr);

private:
    void refresh();

    AppUpdateService &m_service;
    QProgressBar *m_bar;
    QLabel *m_status;
    QLabel *m_percent;
};

} // namespace tavrolo::app_update
