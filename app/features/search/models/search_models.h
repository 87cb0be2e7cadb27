#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

// The global search's options and hits. Its WidgetData and ActivitySearchResult are its own:
// neither a dashboard widget's data source nor the generic search's row.
namespace tavrolo::global_search {

using Json = nlohmann::ordered_json;

/// The searched domains, in the fixed order the search runs them.
enum class SearchDomain { training, sleep, activity, widget, template_, plannedSession };

inline constexpr std::array<SearchDomain, 6> allSearchDomains{SearchDomain::training,
                                                              SearchDomain::sleep,
                                                              SearchDomain::activity,
                                                              SearchDomain::widget,
                                                              SearchDomain::template_,
                                                              SearchDomain::plannedSession};

/// The case name: "training", "template", "plannedSession".
[[nodiscard]] QString searchDomainName(SearchDomain domain);
/// "SearchDomain." and the name.
[[nodiscard]] QString searchDomainText(SearchDomain domain);

struct SearchOptions
{
    /// None searches all six.
    std::optional<std::set<SearchDomain>> domains{};
    /// Widen the training, sleep and activity queries by the tags that match the text.
    bool includeTags = false;
    /// Most hits per domain; none is no limit.
    std::optional<int> limit{};
    /// Hits of each domain to skip.
    int offset = 0;
};

struct TrainingData
{
    QString type{};
    double distance = 0;
    std::int64_t durationSeconds = 0;
    QString integration{};
    common::DateTime startTime{};
};

struct SleepData
{
    common::DateTime date{};
    std::int64_t durationMinutes = 0;
    std::int64_t score = 0;
    /// "oura" or "polar".
    QString integration{};
};

struct ActivityData
{
    common::DateTime date{};
    std::int64_t calories = 0;
    std::int64_t steps = 0;
    /// "oura" or "polar".
    QString integration{};
};

struct WidgetData
{
    /// The name of the widget's view ("chart").
    QString viewName{};
    /// The widget's map form, as a dashboard stores it.
    Json spec{};
};

struct TemplateData
{};

struct PlannedSessionData
{
    common::DateTime scheduledDate{};
    /// The name of the template's workout type, none without a template.
    std::optional<QString> workoutType{};
};

using SearchPayload = std::
    variant<TrainingData, SleepData, ActivityData, WidgetData, TemplateData, PlannedSessionData>;

/// One hit: the payload's type follows the domain.
struct SearchResult
{
    QString id{};
    SearchDomain domain = SearchDomain::training;
    QString displayName{};
    QString previewText{};
    SearchPayload data{};
    /// The domain queries leave it empty.
    std::vector<Json> tags{};
    /// What the hit sorts by; widgets have none.
    std::optional<common::DateTime> timestamp{};

    /// "id", "domain", "displayName", "previewText", "timestamp" (ISO text or null), "tags".
    [[nodiscard]] Json toMap() const;
    /// The name, then " - " and the preview when there is one.
    [[nodiscard]] QString toDisplayString() const;
    /// "TrainingSearchResult(id: …, domain: training)".
    [[nodiscard]] QString toString() const;

    template<typename T>
    [[nodiscard]] const T &payload() const
    {
        return std::get<T>(data);
    }
};

/// " • ": a space, the bullet U+2022 and a space, between the parts of a preview.
[[nodiscard]] QString previewSeparator();

/// "TrainingSearchResult", "SleepSearchResult", ... per domain.
[[nodiscard]] QString searchResultClassName(SearchDomain domain);

using ResultsByDomain = std::vector<std::pair<SearchDomain, std::vector<SearchResult>>>;

/// The answer of one search: an entry per searched domain, in the search's domain order.
class SearchResultSet
{
public:
    SearchResultSet() = default;

    explicit SearchResultSet(ResultsByDomain resultsByDomain)
        : m_resultsByDomain(std::move(resultsByDomain))
    {}

    [[nodiscard]] const ResultsByDomain &resultsByDomain() const { return m_resultsByDomain; }

    /// Every hit, dated ones newest first, undated ones last.
    [[nodiscard]] std::vector<SearchResult> allResults() const;
    /// The domain's hits; empty when it was not searched.
    [[nodiscard]] std::vector<SearchResult> getResultsForDomain(SearchDomain domain) const;

private:
    ResultsByDomain m_resultsByDomain;
};

} // namespace tavrolo::global_search
