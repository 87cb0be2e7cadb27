#pragma once

#include "common/date_time.h"
#include "features/activity/daily_activity.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::activity_ui {

/// Loads the records of a date, of one provider when given, and shows the day's details page,
/// a choice between the providers' records, the empty state or the error. Every build (and
/// "Retry") loads again; only the newest load lands.
class ActivityDetailsWithQuery final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<std::vector<activity::DailyActivity>>()>;

    /// The records are read through the registered activity services.
    ActivityDetailsWithQuery(common::DateTime date,
                             std::optional<QString> integration,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent = nullptr);
    ActivityDetailsWithQuery(common::DateTime date,
                             std::optional<QString> integration,
                             Loader load,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent = nullptr);

    /// Starts a new load.
    void reload();

private:
    QCoro::Task<void> load();
    void show(QWidget *content);
    [[nodiscard]] QWidget *emptyState() const;
    [[nodiscard]] QWidget *errorState(const QString &message);
    [[nodiscard]] QWidget *choice(const std::vector<activity::DailyActivity> &days);

    common::DateTime m_date;
    std::optional<QString> m_integration;
    Loader m_loader;
    runtime::ServiceRegistry &m_registry;
    int m_generation = 0;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::activity_ui
