#pragma once

#include "common/date_time.h"
#include "data/database/database_fwd.h"
#include "features/custom_metrics/custom_metric.h"

#include <QHash>
#include <QObject>
#include <QTime>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::custom_metrics {
class AbstractCustomMetricRepository;
}

namespace tavrolo::custom_metrics_ui {

enum class InputMode { datetime, session };

/// "InputMode." and the case name.
[[nodiscard]] QString inputModeText(InputMode mode);

/// A stored training session as the entry form lists it.
struct ManualInputSession
{
    QString id;
    QString type;
    std::optional<common::DateTime> start;
};

/// Every stored session, newest start first.
using ManualInputSessionsLoader = std::function<QCoro::Task<std::vector<ManualInputSession>>()>;

/// The sessions of the registered database through the session readers.
[[nodiscard]] ManualInputSessionsLoader
storedSessionsLoader(std::shared_ptr<database::TavroloDatabase> database);

/// The state of one open manual value form: the metrics to tick, the ticked ones with their
/// texts and errors, the date and time or the chosen sessions, and the save. Both loads start
/// at creation; every change emits changed() until dispose().
class CustomMetricAddManualInputNotifier final : public QObject
{
    Q_OBJECT

public:
    CustomMetricAddManualInputNotifier(
        std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> repository,
        std::shared_ptr<database::TavroloDatabase> database,
        ManualInputSessionsLoader sessions = {},
        QObject *parent = nullptr);
    ~CustomMetricAddManualInputNotifier() override;

    [[nodiscard]] const std::vector<custom_metrics::CustomMetric> &availableMetrics() const
    {
        return m_availableMetrics;
    }

    [[nodiscard]] const std::vector<custom_metrics::CustomMetric> &selectedMetrics() const
    {
        return m_selectedMetrics;
    }

    [[nodiscard]] const std::vector<ManualInputSession> &sessions() const { return m_sessions; }

    [[nodiscard]] bool isLoadingSessions() const { return m_loadingSessions; }

    [[nodiscard]] const std::vector<ManualInputSession> &selectedSessions() const
    {
        return m_selectedSessions;
    }

    [[nodiscard]] bool isSessionSelected(const QString &id) const;

    [[nodiscard]] InputMode inputMode() const { return m_inputMode; }

    [[nodiscard]] int activeTab() const { return m_activeTab; }

    [[nodiscard]] const common::DateTime &selectedDate() const { return m_selectedDate; }

    [[nodiscard]] const std::optional<common::DateTime> &selectedTime() const
    {
        return m_selectedTime;
    }

    /// The day of selectedDate at the hour and minute of selectedTime (midnight without one).
    [[nodiscard]] common::DateTime selectedDateTime() const;

    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    [[nodiscard]] bool isSaving() const { return m_saving; }

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    QCoro::Task<void> loadAvailableMetrics();
    QCoro::Task<void> loadSessions();

    [[nodiscard]] bool isMetricSelected(const custom_metrics::CustomMetric &metric) const;
    void addSelectedMetric(const custom_metrics::CustomMetric &metric);
    void removeSelectedMetric(const custom_metrics::CustomMetric &metric);
    void selectSession(const QString &id);
    void unselectSession(const QString &id);
    void setSelectedDate(common::DateTime date);
    void setSelectedTime(std::optional<common::DateTime> time);
    void setActiveTab(int index);

    /// The metric's text, kept across unticking (empty before the first edit).
    [[nodiscard]] QString textForMetric(const custom_metrics::CustomMetric &metric) const;
    void setTextForMetric(const custom_metrics::CustomMetric &metric, const QString &text);
    [[nodiscard]] std::optional<QString>
    getErrorForMetric(const custom_metrics::CustomMetric &metric) const;
    void clearErrorForMetric(const custom_metrics::CustomMetric &metric);

    /// Checks the form and stores its values in one transaction; false with the errors set.
    QCoro::Task<bool> trySave();
    /// trySave, then onDone when it stored.
    QCoro::Task<void> saveMultipleValues(std::function<void()> onDone);

    void dispose();

signals:
    void changed();

private:
    void notify();

    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> m_repository;
    std::shared_ptr<database::TavroloDatabase> m_database;
    ManualInputSessionsLoader m_loadSessions;
    std::vector<custom_metrics::CustomMetric> m_availableMetrics;
    std::vector<custom_metrics::CustomMetric> m_selectedMetrics;
    std::vector<ManualInputSession> m_sessions;
    bool m_loadingSessions = true;
    std::vector<ManualInputSession> m_selectedSessions;
    InputMode m_inputMode = InputMode::datetime;
    int m_activeTab = 0;
    common::DateTime m_selectedDate;
    std::optional<common::DateTime> m_selectedTime;
    /// By metric name: the text is kept while a metric is unticked.
    QHash<QString, QString> m_texts;
    QHash<QString, std::optional<QString>> m_fieldErrors;
    std::optional<QString> m_errorMessage;
    bool m_saving = false;
    bool m_disposed = false;
};

} // namespace tavrolo::custom_metrics_ui
