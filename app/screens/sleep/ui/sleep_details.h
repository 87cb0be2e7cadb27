#pragma once

#include "features/agent/analysis_panel.h"
#include "features/sleep/sleep.h"
#include "runtime/runtime_fwd.h"
#include "screens/activity/ui/day_details_page.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::sleep_ui {

class SleepChartsController;

/// A night's type as a page title: "_" as spaces, the first character in upper case and the
/// rest in lower case ("long_sleep" gives "Long sleep").
[[nodiscard]] QString mapSleepType(const QString &type);

/// A duration in seconds as "H:MM:SS" padded to eight characters ("07:30:00", "36:00:00").
[[nodiscard]] QString sleepDurationText(std::int64_t seconds);

/// Whether the night has anything for its statistics section.
[[nodiscard]] bool hasSleepStatistics(const sleep::Sleep &night);

/// What the night's analysis asks and attaches: the night with its total sleep in whole
/// minutes (cut).
[[nodiscard]] agent::AnalysisPanelOptions sleepAnalysisOptions(const sleep::Sleep &night,
                                                               std::function<void()> onClose);

/// The scrolling page of one night: its hypnogram as a header that scrolls away, the facts,
/// stage durations and scores, statistics and the heart-rate, HRV and breathing charts, all
/// linked through the registered "sleep_charts" controller, and the night's AI analysis.
class SleepDetails final : public activity_ui::DayDetailsPage
{
    Q_OBJECT

public:
    SleepDetails(sleep::Sleep night, runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    [[nodiscard]] const sleep::Sleep &night() const { return m_night; }

private:
    [[nodiscard]] QWidget *buildScrolledContent() override;

    sleep::Sleep m_night;
    std::shared_ptr<SleepChartsController> m_charts;
};

/// Loads the night of an id once, when made, and shows its details page, or the loading,
/// not-found or error state.
class SleepDetailsViewWithQuery final : public QWidget
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<std::optional<sleep::Sleep>>()>;

    /// The night is read through the registered sleep services.
    SleepDetailsViewWithQuery(QString id,
                              std::optional<QString> integration,
                              runtime::ServiceRegistry &registry,
                              QWidget *parent = nullptr);
    SleepDetailsViewWithQuery(QString id,
                              Loader load,
                              runtime::ServiceRegistry &registry,
                              QWidget *parent = nullptr);

    /// The details page once the night is shown.
    [[nodiscard]] SleepDetails *details() const { return m_details; }

private:
    QCoro::Task<void> load(Loader loader);
    void show(QWidget *content);
    void showError(const QString &message);

    QString m_id;
    runtime::ServiceRegistry &m_registry;
    Loader m_loader;
    int m_generation = 0;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    SleepDetails *m_details = nullptr;
};

} // namespace tavrolo::sleep_ui
