#pragma once

#include "features/activity/daily_activity.h"
#include "features/agent_chat/embed_cutter.h"
#include "features/sleep/sleep.h"
#include "features/training/model/training_session.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/icons.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <variant>
#include <vector>

namespace tavrolo::agent_chat {

/// The stored record an entity embed names, or none when it is not stored. A struct, not the
/// variant itself: a task's result holding a bare variant with an empty alternative would take
/// `co_return std::monostate{}` for "no result yet" and fail when read.
struct EntityEmbedRecord
{
    std::variant<std::monostate, training::TrainingSession, sleep::Sleep, activity::DailyActivity>
        value{};
};

/// Reads the record of an embed; throws when the read fails.
using EntityEmbedLoader = std::function<QCoro::Task<EntityEmbedRecord>(AgentEntityEmbedMatch)>;

/// The loader over the registered stores: a session by id, a night by date or id (of the named
/// provider, else of any), a day's activity by date. References reach the stores only as bound
/// values.
[[nodiscard]] EntityEmbedLoader registeredEntityEmbedLoader(runtime::ServiceRegistry &registry);

struct EntityEmbedMetric
{
    QString label;
    QString value;
    bool operator==(const EntityEmbedMetric &) const = default;
};

/// What one record card shows; `open` is none for the loading and unavailable cards.
struct EntityEmbedSummary
{
    kit::Icon icon;
    QString title;
    QString subtitle;
    std::vector<EntityEmbedMetric> metrics;
    std::function<void(QWidget *context)> open{};
};

[[nodiscard]] EntityEmbedSummary
trainingSessionEmbedSummary(const training::TrainingSession &session);
[[nodiscard]] EntityEmbedSummary sleepEmbedSummary(const sleep::Sleep &night);
[[nodiscard]] EntityEmbedSummary activityEmbedSummary(const activity::DailyActivity &day);
[[nodiscard]] EntityEmbedSummary loadingEmbedSummary(AgentEntityEmbedType type);
[[nodiscard]] EntityEmbedSummary unavailableEmbedSummary(const AgentEntityEmbedMatch &match);
[[nodiscard]] EntityEmbedSummary summaryOf(const EntityEmbedRecord &record,
                                           const AgentEntityEmbedMatch &match);

/// The card of one stored record an answer names: a loading card, then the record's key values
/// (a tap opens its own page), or an unavailable card that repeats the reference. Only the
/// newest load decides what it shows.
class AgentEntityEmbedCard final : public QWidget
{
    Q_OBJECT

public:
    AgentEntityEmbedCard(AgentEntityEmbedMatch match,
                         EntityEmbedLoader loader,
                         QWidget *parent = nullptr);

    /// Loads again only when kind, reference or integration changed.
    void setMatch(const AgentEntityEmbedMatch &match);

    [[nodiscard]] const EntityEmbedSummary &summary() const { return m_summary; }

    [[nodiscard]] bool isLoading() const { return m_loading; }

    /// Runs the card's tap action, when it has one.
    void open();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void load();
    void show(EntityEmbedSummary summary);
    void finish(int generation, EntityEmbedRecord record);
    void fail(int generation, const QString &error);
    static QCoro::Task<void> run(QPointer<AgentEntityEmbedCard> card,
                                 EntityEmbedLoader loader,
                                 AgentEntityEmbedMatch match,
                                 int generation);

    AgentEntityEmbedMatch m_match;
    EntityEmbedLoader m_loader;
    EntityEmbedSummary m_summary;
    QPointer<QWidget> m_shell;
    int m_generation = 0;
    bool m_loading = false;
};

} // namespace tavrolo::agent_chat
