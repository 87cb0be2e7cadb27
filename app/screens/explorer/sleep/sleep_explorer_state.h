#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/sleep/sleep_search.h"
#include "runtime/one_shot.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"
#include "screens/explorer/sleep/sleep_workbench_data.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::explorer {

/// Where the sleep explorer reads its nights; the defaults read the database and the
/// registered sample store, tests count and hold the reads.
struct SleepExplorerSources
{
    std::function<QCoro::Task<std::vector<sleep::SleepSessionSearchResult>>()> nights;
    std::function<QCoro::Task<std::vector<SleepWorkbenchData>>(QStringList ids)> workbench;
};

/// The stored nights of the four providers and their workbench records, with the sample
/// store looked up in the registry at each read (it may open or close meanwhile).
[[nodiscard]] SleepExplorerSources
defaultSleepExplorerSources(std::shared_ptr<database::TavroloDatabase> database,
                            runtime::ServiceRegistry &registry);

/// "2024-03": the year and the two-digit month of the night's date.
[[nodiscard]] QString sleepMonthKey(const common::DateTime &date);

/// The months of the explorer list in list order, each with its nights in list order.
using SleepMonthGroups =
    std::vector<std::pair<QString, std::vector<sleep::SleepSessionSearchResult>>>;

/// The lower-cased texts a night is searched by: its integration name and its date's standard
/// text.
struct SleepNightSearchText
{
    QString integration;
    QString date;
};

/// The search texts of month groups, month by month and night by night in the groups' order.
using SleepSearchTexts = std::vector<std::vector<SleepNightSearchText>>;

/// The search texts of the groups' nights; built once per night list, a keystroke only reads
/// them.
[[nodiscard]] SleepSearchTexts sleepSearchTexts(const SleepMonthGroups &groups);

/// The controller of the sleep explorer page: the listed nights grouped by month with the
/// opened months, and the workbench of nights compared, each with its colour. Owned by the
/// page and never registered; after dispose() late loads and adds change and notify nothing.
class SleepExplorerState final : public QObject
{
    Q_OBJECT

public:
    /// Starts the first load at once.
    explicit SleepExplorerState(SleepExplorerSources sources, QObject *parent = nullptr);
    ~SleepExplorerState() override;

    /// Resolves when the load has ended; a call during a running load joins it.
    QCoro::Task<void> loadSleepSessions();

    [[nodiscard]] const std::vector<sleep::SleepSessionSearchResult> &sleepSessions() const
    {
        return m_sleepSessions;
    }

    [[nodiscard]] const SleepMonthGroups &sessionsByMonth() const;

    /// The search texts of sessionsByMonth(), made again only when the nights or their order
    /// change.
    [[nodiscard]] const SleepSearchTexts &searchTexts() const;

    void toggleSortOrder();
    void toggleMonth(const QString &monthKey);
    void expandAllMonths();
    void collapseAllMonths();

    /// Resolves when the night was added or skipped (no record, already there, disposed).
    QCoro::Task<void> addToWorkbench(QString sleepId);
    void removeFromWorkbench(const QString &sleepId);
    void clearWorkbench();

    [[nodiscard]] bool isInWorkbench(const QString &sleepId) const;
    [[nodiscard]] std::optional<widget_spec::ArgbColor>
    getColorForSleep(const QString &sleepId) const;

    [[nodiscard]] const std::vector<SleepWorkbenchData> &workbenchSleeps() const
    {
        return m_workbench;
    }

    [[nodiscard]] const QHash<QString, widget_spec::ArgbColor> &sleepColors() const
    {
        return m_colors;
    }

    [[nodiscard]] bool autoAddPending() const { return m_autoAddPending; }

    void dispose();

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    runtime::Rx<bool> isLoading{false};
    runtime::Rx<bool> sortAscending{false};
    runtime::Rx<QSet<QString>> expandedMonths{};

signals:
    /// Any change the views show.
    void changed();

private:
    QCoro::Task<void> runLoad(std::shared_ptr<runtime::OneShot<bool>> done);
    QCoro::Task<void> loadNights();
    QCoro::Task<void> autoAddNewest();
    void sortSessions();
    void assignColor(const QString &sleepId);
    void notify();

    SleepExplorerSources m_sources;
    std::vector<sleep::SleepSessionSearchResult> m_sleepSessions;
    std::vector<SleepWorkbenchData> m_workbench;
    QHash<QString, widget_spec::ArgbColor> m_colors;
    QSet<QString> m_allowedIntegrations;
    bool m_autoAddPending = true;
    bool m_disposed = false;
    std::shared_ptr<runtime::OneShot<bool>> m_loading;
    mutable std::optional<SleepMonthGroups> m_byMonth;
    mutable std::optional<SleepSearchTexts> m_searchTexts;
};

} // namespace tavrolo::explorer
