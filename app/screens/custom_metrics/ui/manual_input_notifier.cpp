/*
 * Keeps the state behind a form for entering metric values by hand and turns it into values for
 * the database. The constructor starts two reads, of metrics and of sessions, which fill their
 * lists when they succeed. Changes that a view has to show go through notify(), and the view then
 * reads the getters again. trySave() checks the selection and the texts, builds the values and
 * waits for the store. The coroutines can outlive the object, so after a wait they reach it
 * through a QPointer. Selections are compared by id, while texts and field errors are keyed by
 * metric name.
 */
#include "screens/custom_metrics/ui/manual_input_notifier.h"

#include "features/custom_metrics/custom_metric_manual_input_values.h"
#include "features/custom_metrics/custom_metric_repository.h"
#include "features/training/data/queries/get_sessions.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <stdexcept>

namespace tavrolo::custom_metrics_ui {

using custom_metrics::CustomMetric;

QString inputModeText(InputMode mode)
{
    return mode == InputMode::datetime ? QStringLiteral("InputMode.datetime")
                                       : QStringLiteral("InputMode.session");
}

// The returned closure shares ownership of the database, so the loader can be kept and called
// later without its holder caring for the database's lifetime.
ManualInputSessionsLoader storedSessionsLoader(std::shared_ptr<database::TavroloDatabase> database)
{
    return [database]() -> QCoro::Task<std::vector<ManualInputSession>> {
        // Copied into the frame: the loader may be gone before the read ends.
        const auto held = database;
        auto task = training::readSessions({*held, runtime::ServiceRegistry::instance()});
        const std::vector<training::TrainingSession> stored = co_await std::move(task);
        std::vector<ManualInputSession> sessions;
        sessions.reserve(stored.size());
        for (const training::TrainingSession &session : stored)
            sessions.push_back({session.id(), session.type(), session.startTime()});
        co_return sessions;
    };
}

// An empty loader falls back to the stored sessions. That fallback reads m_database and not the
// parameter, which has been moved from by then; it works because the class declares m_database
// before m_loadSessions.
CustomMetricAddManualInputNotifier::CustomMetricAddManualInputNotifier(
    std::shared_ptr<custom_metrics::AbstractCustomMetricRepository> repository,
    std::shared_ptr<database::TavroloDatabase> database,
    ManualInputSessionsLoader sessions,
    QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_database(std::move(database))
    , m_loadSessions(sessions ? std::move(sessions) : storedSessionsLoader(m_database))
    , m_selectedDate(common::DateTime::now())
{
    // QCoro tasks begin to run when they are called, so both loads run up to their first wait
    // inside the constructor. A changed() sent that early reaches nobody, so a view has to read
    // the state once after connecting.
    runtime::fireAndForget(loadAvailableMetrics(), QStringLiteral("manual input metrics"));
    runtime::fireAndForget(loadSessions(), QStringLiteral("manual input sessions"));
}

CustomMetricAddManualInputNotifier::~CustomMetricAddManualInputNotifier() = default;

void CustomMetricAddManualInputNotifier::notify()
{
    if (!m_disposed)
        emit changed();
}

bool CustomMetricAddManualInputNotifier::isSessionSelected(const QString &id) const
{
    return std::ranges::any_of(m_selectedSessions,
                               [&id](const ManualInputSession &s) { return s.id == id; });
}

common::DateTime CustomMetricAddManualInputNotifier::selectedDateTime() const
{
    // Day, hour and minute are all read in local time and the seconds are dropped. With 2024-03-05
    // as the date and 18:45:30 as the time the result is 2024-03-05 18:45:00; without a time it is
    // 2024-03-05 00:00:00.
    const common::DateTime day = m_selectedDate.toLocal();
    return common::DateTime::local(day.year(),
                                   day.month(),
                                   day.day(),
                                   m_selectedTime ? m_selectedTime->toLocal().hour() : 0,
                                   m_selectedTime ? m_selectedTime->toLocal().minute() : 0,
                                   0);
}

QCoro::Task<void> CustomMetricAddManualInputNotifier::loadAvailableMetrics()
{
    const QPointer<CustomMetricAddManualInputNotifier> self(this);
    const auto repository = m_repository;
    if (!repository)
        co_return;
    std::vector<CustomMetric> metrics;
    try {
        auto task = repository->getCustomMetrics();
        metrics = co_await std::move(task);
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Failed to load metrics: ") + error.message,
                                   error.type);
        co_return;
    }
    // The object may have been deleted or disposed during the read; in both cases the metrics are
    // dropped.
    if (!self || self->m_disposed)
        co_return;
    self->m_availableMetrics = std::move(metrics);
    self->notify();
}

QCoro::Task<void> CustomMetricAddManualInputNotifier::loadSessions()
{
    const QPointer<CustomMetricAddManualInputNotifier> self(this);
    // Copied into the frame because the loader may itself be a coroutine closure, whose captures
    // have to stay alive until the read ends, even if the notifier is deleted meanwhile.
    const ManualInputSessionsLoader load = m_loadSessions;
    m_loadingSessions = true;
    notify();
    // Tells a failed read from an empty one: a failure leaves m_sessions as it was, while a read
    // that found nothing empties it. The loading flag is cleared either way.
    std::optional<std::vector<ManualInputSession>> loaded;
    try {
        auto task = load();
        loaded = co_await std::move(task);
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Failed to load sessions: ") + error.message,
                                   error.type);
    }
    if (!self)
        co_return;
    if (loaded)
        self->m_sessions = std::move(*loaded);
    self->m_loadingSessions = false;
    self->notify();
}

bool CustomMetricAddManualInputNotifier::isMetricSelected(const CustomMetric &metric) const
{
    return std::ranges::any_of(m_selectedMetrics,
                               [&metric](const CustomMetric &m) { return m.id == metric.id; });
}

void CustomMetricAddManualInputNotifier::addSelectedMetric(const CustomMetric &metric)
{
    if (isMetricSelected(metric))
        return;
    m_selectedMetrics.push_back(metric);
    notify();
}

void CustomMetricAddManualInputNotifier::removeSelectedMetric(const CustomMetric &metric)
{
    std::erase_if(m_selectedMetrics,
                  [&metric](const CustomMetric &m) { return m.id == metric.id; });
    notify();
}

void CustomMetricAddManualInputNotifier::selectSession(const QString &id)
{
    const auto found = std::ranges::find_if(
        m_sessions, [&id](const ManualInputSession &session) { return session.id == id; });
    if (found == m_sessions.end())
        return;
    // Stored as a copy, so a later reload of m_sessions leaves the chosen sessions untouched.
    m_selectedSessions.push_back(*found);
    notify();
}

void CustomMetricAddManualInputNotifier::unselectSession(const QString &id)
{
    std::erase_if(m_selectedSessions,
                  [&id](const ManualInputSession &session) { return session.id == id; });
    notify();
}

void CustomMetricAddManualInputNotifier::setSelectedDate(common::DateTime date)
{
    m_selectedDate = date;
    notify();
}

void CustomMetricAddManualInputNotifier::setSelectedTime(std::optional<common::DateTime> time)
{
    m_selectedTime = time;
    notify();
}

void CustomMetricAddManualInputNotifier::setActiveTab(int index)
{
    m_activeTab = index;
    // Tab 1 asks for sessions, while any other index falls back to date and time. Sessions already
    // chosen stay chosen but are not used by a save in the date and time mode.
    m_inputMode = index == 1 ? InputMode::session : InputMode::datetime;
    notify();
}

QString CustomMetricAddManualInputNotifier::textForMetric(const CustomMetric &metric) const
{
    return m_texts.value(metric.name);
}

void CustomMetricAddManualInputNotifier::setTextForMetric(const CustomMetric &metric,
                                                          const QString &text)
{
    // No notification: the field that holds the text is the one that changed it.
    m_texts.insert(metric.name, text);
}

std::optional<QString>
CustomMetricAddManualInputNotifier::getErrorForMetric(const CustomMetric &metric) const
{
    return m_fieldErrors.value(metric.name);
}

void CustomMetricAddManualInputNotifier::clearErrorForMetric(const CustomMetric &metric)
{
    const auto found = m_fieldErrors.find(metric.name);
    if (found == m_fieldErrors.end())
        return;
    // An entry can be present and hold no error. Signalling just when an error really goes away
    // lets a field call this on every keystroke without a redraw each time.
    const bool had = found->has_value();
    *found = std::nullopt;
    if (had)
        notify();
}

QCoro::Task<bool> CustomMetricAddManualInputNotifier::trySave()
{
    if (m_selectedMetrics.empty()) {
        m_errorMessage = QStringLiteral("Please select at least one metric");
        notify();
        co_return false;
    }
    if (m_inputMode == InputMode::session && m_selectedSessions.empty()) {
        m_errorMessage = QStringLiteral("Please select a session");
        notify();
        co_return false;
    }
    // Field errors are worked out afresh on each attempt, and the loop goes on past a bad field so
    // that all of them are marked at once.
    m_fieldErrors.clear();
    bool invalid = false;
    for (const CustomMetric &metric : m_selectedMetrics) {
        const QString text = m_texts.value(metric.name);
        if (text.isEmpty()) {
            m_fieldErrors.insert(metric.name, QStringLiteral("Required"));
            invalid = true;
            continue;
        }
        bool number = false;
        (void)text.trimmed().toDouble(&number);
        if (metric.valueType == QStringLiteral("number") && !number) {
            m_fieldErrors.insert(metric.name, QStringLiteral("Please enter a valid number"));
            invalid = true;
        }
    }
    if (invalid) {
        notify();
        co_return false;
    }
    m_saving = true;
    m_errorMessage.reset();
    notify();
    const common::DateTime at = selectedDateTime();
    // One value per metric in the date and time mode, one per metric and session in the session
    // mode: 2 metrics with 3 sessions give 6 values, all with the same moment.
    std::vector<custom_metrics::NewManualInputValue> values;
    for (const CustomMetric &metric : m_selectedMetrics) {
        const QString type = metric.valueType.value_or(QStringLiteral("text"));
        const QString text = m_texts.value(metric.name);
        if (m_inputMode == InputMode::datetime) {
            values.push_back(
                {.datetime = at, .metricName = metric.name, .type = type, .value = text});
            continue;
        }
        for (const ManualInputSession &session : m_selectedSessions)
            values.push_back({.datetime = at,
                              .metricName = metric.name,
                              .type = type,
                              .value = text,
                              .trainingSessionId = session.id});
    }
    const QPointer<CustomMetricAddManualInputNotifier> self(this);
    std::optional<QString> failure;
    try {
        // Thrown inside the try so that a null database ends like a failed store, with the message
        // set and the saving flag cleared.
        if (!m_database)
            throw std::runtime_error("the database is not open");
        auto task =
            custom_metrics::saveCustomMetricManualInputValues(m_database, std::move(values));
        co_await std::move(task);
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Failed to save value: ") + error.message,
                                   error.type);
        failure = QStringLiteral("Failed to save value: ") + error.message;
    }
    if (!self)
        co_return false;
    self->m_saving = false;
    // On success this assigns an empty optional, which also clears a message left by an earlier
    // attempt.
    self->m_errorMessage = failure;
    self->notify();
    co_return !failure;
}

QCoro::Task<void>
CustomMetricAddManualInputNotifier::saveMultipleValues(std::function<void()> onDone)
{
    auto task = trySave();
    // Nothing of the object is touched after the wait. If it was deleted meanwhile, trySave()
    // gives false and onDone is not called.
    if (co_await std::move(task) && onDone)
        onDone();
}

void CustomMetricAddManualInputNotifier::dispose()
{
    // Silences changed() but stops nothing: a running session read or save still writes its
    // outcome into the members.
    m_disposed = true;
}

} // namespace tavrolo::custom_metrics_ui
