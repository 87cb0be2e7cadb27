/*
 * Stores custom metrics as one JSON array under a single preferences key and tells listeners about
 * changes. Each write reads the whole list, changes it in memory, writes it back and then
 * publishes. Publishing reads the preferences again, so listeners get what is stored even when a
 * write failed. The state sits behind a shared pointer so that subscription handles can refer to
 * it weakly and outlive the repository.
 */
#include "features/custom_metrics/preferences_custom_metric_repository.h"

#include "common/ordered_json_parse.h"
#include "config/tavrolo_config.h"
#include "features/custom_metrics/custom_metric_name_utils.h"
#include "platform/preferences_store.h"

#include <algorithm>
#include <map>

namespace tavrolo::custom_metrics {

using Json = nlohmann::ordered_json;

struct PreferencesCustomMetricRepository::State
{
    std::shared_ptr<platform::PreferencesStore> preferences;
    /// The stream's listeners by subscription; emptied by dispose().
    std::map<quint64, MetricsListener> listeners;
    // Counts up and is not reset, so a handle dropped late does not remove the listener of a newer
    // subscription.
    quint64 nextListener = 1;
    bool disposed = false;
};

namespace {

using PreferencesStatePtr = std::shared_ptr<PreferencesCustomMetricRepository::State>;

QString preferenceKey()
{
    return config::namespacedStorageName(QStringLiteral("custom_metrics"));
}

// Returns the stored metrics in order, or an empty list when the key is absent, the text is empty
// or the content is no JSON array.
std::vector<CustomMetric> readList(const platform::PreferencesStore &preferences)
{
    std::vector<CustomMetric> metrics;
    try {
        const QString text = preferences.getString(preferenceKey()).value_or(QStringLiteral("[]"));
        if (text.isEmpty())
            return metrics;
        const Json list = common::parseOrderedJson(text.toStdString());
        if (!list.is_array())
            return {};
        for (const Json &element : list) {
            auto metric = CustomMetric::fromMap(element);
            // One rejected element empties the whole result: with three elements and a bad second
            // one, none is returned.
            if (!metric)
                return {};
            // Names leave here in the form withPrefix gives them, while writeList stores
            // displayName(). Code that compares names works on the prefixed form.
            metric->name = CustomMetricNameUtils::withPrefix(metric->name);
            metrics.push_back(std::move(*metric));
        }
    } catch (...) {
        // Whatever the preferences hold, the fallback store reads as empty rather than fail.
        return {};
    }
    return metrics;
}

// The text is built completely before the preferences are touched, so an error during
// serialization changes nothing.
void writeList(platform::PreferencesStore &preferences, const std::vector<CustomMetric> &metrics)
{
    try {
        Json list = Json::array();
        for (const CustomMetric &metric : metrics)
            list.push_back(metric.copyWith(std::nullopt, metric.displayName()).toMap());
        preferences.setValue(preferenceKey(), QString::fromStdString(list.dump()));
    } catch (...) {
        // A write that fails leaves the stored list as it was.
    }
}

void publish(const PreferencesStatePtr &state)
{
    if (state->disposed)
        return;
    const std::vector<CustomMetric> metrics = readList(*state->preferences);
    // A listener may drop its subscription while it is told.
    const auto listeners = state->listeners;
    // Iterates over the copy, so a listener removed during this round is still called once more.
    for (const auto &[id, listener] : listeners) {
        if (listener)
            listener(metrics);
    }
}

// Compares the exact name and ignores the id; all entries with that name go, and an unknown name
// removes nothing.
void removeNamed(std::vector<CustomMetric> &metrics, const QString &name)
{
    std::erase_if(metrics, [&name](const CustomMetric &metric) { return metric.name == name; });
}

/// Drops its listener when the caller drops the handle.
struct Subscription
{
    Subscription(std::weak_ptr<PreferencesCustomMetricRepository::State> owner, quint64 key)
        : state(std::move(owner))
        , id(key)
    {}

    Subscription(const Subscription &) = delete;
    Subscription &operator=(const Subscription &) = delete;

    // Weak, so a handle does not keep the repository's state alive.
    std::weak_ptr<PreferencesCustomMetricRepository::State> state;
    quint64 id = 0;

    ~Subscription()
    {
        // The lock fails once the state is gone. After dispose() the map is empty and the erase
        // finds nothing.
        if (const auto owner = state.lock())
            owner->listeners.erase(id);
    }
};

} // namespace

PreferencesCustomMetricRepository::PreferencesCustomMetricRepository(
    std::shared_ptr<platform::PreferencesStore> preferences)
    : m_state(std::make_shared<State>())
{
    m_state->preferences = std::move(preferences);
}

PreferencesCustomMetricRepository::~PreferencesCustomMetricRepository() = default;

// Sends the stored list to the listeners registered so far, so subscribe before calling it to
// receive that first list.
void PreferencesCustomMetricRepository::start()
{
    publish(m_state);
}

QCoro::Task<std::vector<CustomMetric>> PreferencesCustomMetricRepository::getCustomMetrics()
{
    co_return readList(*m_state->preferences);
}

// The subscription lasts as long as the returned handle, and discarding it ends the subscription
// at once. Nothing is delivered here; the first list comes with the next publish. The error
// listener is not kept, since readList turns failures into an empty list.
std::shared_ptr<void>
PreferencesCustomMetricRepository::customMetricsStream(MetricsListener onMetrics, ErrorListener)
{
    if (m_state->disposed)
        return nullptr;
    const quint64 id = m_state->nextListener++;
    m_state->listeners.emplace(id, std::move(onMetrics));
    // Made in place: a copy's destructor would drop the listener.
    return std::make_shared<Subscription>(m_state, id);
}

QCoro::Task<void> PreferencesCustomMetricRepository::saveCustomMetric(CustomMetric metric)
{
    // There is no suspension between this read and the write below, so no other coroutine on the
    // same thread can slip a change in between.
    std::vector<CustomMetric> metrics = readList(*m_state->preferences);
    metrics.push_back(std::move(metric));
    writeList(*m_state->preferences, metrics);
    publish(m_state);
    co_return;
}

QCoro::Task<void> PreferencesCustomMetricRepository::updateCustomMetric(CustomMetric oldMetric,
                                                                        CustomMetric newMetric)
{
    std::vector<CustomMetric> metrics = readList(*m_state->preferences);
    // The replacement goes to the end: updating a to c in [a, b] stores [b, c]. If the old name is
    // not found, the new metric is simply added.
    removeNamed(metrics, oldMetric.name);
    metrics.push_back(std::move(newMetric));
    writeList(*m_state->preferences, metrics);
    publish(m_state);
    co_return;
}

QCoro::Task<void> PreferencesCustomMetricRepository::deleteCustomMetric(CustomMetric metric)
{
    std::vector<CustomMetric> metrics = readList(*m_state->preferences);
    removeNamed(metrics, metric.name);
    writeList(*m_state->preferences, metrics);
    publish(m_state);
    co_return;
}

// Ends notifications only: reads and writes still reach the preferences, publish returns early and
// new subscriptions get a null handle.
void PreferencesCustomMetricRepository::dispose()
{
    m_state->disposed = true;
    m_state->listeners.clear();
}

} // namespace tavrolo::custom_metrics
