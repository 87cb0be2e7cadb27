/*
 * Data sources for calendar tests that answer from memory and note what they were asked. A test
 * fills a FakeCalendarData, fakeSources wraps it in the callbacks a controller takes, and each
 * callback starts a small coroutine on the shared data. No coroutine here suspends on anything, so
 * a fetch that uses just these can finish within the call that starts it.
 */
#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "screens/common_components/query_widgets/calendar/calendar_query_sources.h"

#include <memory>
#include <stdexcept>

// Recording stand-ins for the calendar widgets' data sources.
namespace tavrolo::query_widgets::calendar_testing {

// Holds the answers, the switches that make a source fail, and the record of calls. It is shared
// by pointer, so changes made by a test are seen by the next query.
struct FakeCalendarData
{
    metric_query::Rows sessions;
    std::vector<planning::PlannedTrainingSession> planned;
    std::vector<planning::TrainingSessionTemplate> templates;
    std::vector<session_routes::TagModel> tags;
    metric_query::Rows metricRows;
    bool plannedFails = false;
    bool tagsFail = false;
    bool metricsFail = false;
    bool imperial = false;
    int tagCalls = 0;
    std::vector<metric_query::MetricQueryParameters> metricCalls;
    std::vector<std::pair<common::DateTime, common::DateTime>> sessionCalls;
};

// Each answers with a copy: a co_returned member would be moved from.
inline QCoro::Task<metric_query::Rows>
fakeSessions(std::shared_ptr<FakeCalendarData> data, common::DateTime start, common::DateTime end)
{
    // The range is recorded but does not filter the answer: a session outside it is returned too.
    data->sessionCalls.emplace_back(start, end);
    auto copy = data->sessions;
    co_return copy;
}

inline QCoro::Task<std::vector<planning::PlannedTrainingSession>>
fakePlanned(std::shared_ptr<FakeCalendarData> data)
{
    // Thrown inside a coroutine, so the exception reaches whoever awaits the task and not the code
    // that merely calls the source.
    if (data->plannedFails)
        throw std::runtime_error("planning store closed");
    auto copy = data->planned;
    co_return copy;
}

inline QCoro::Task<std::vector<planning::TrainingSessionTemplate>>
fakeTemplates(std::shared_ptr<FakeCalendarData> data)
{
    auto copy = data->templates;
    co_return copy;
}

inline QCoro::Task<std::vector<session_routes::TagModel>>
fakeTags(std::shared_ptr<FakeCalendarData> data)
{
    // Counted before the failure check, so a failed query counts as asked.
    ++data->tagCalls;
    if (data->tagsFail)
        throw std::runtime_error("tag store closed");
    auto copy = data->tags;
    co_return copy;
}

inline QCoro::Task<metric_query::Rows> fakeMetrics(std::shared_ptr<FakeCalendarData> data,
                                                   metric_query::MetricQueryParameters parameters)
{
    // Recorded before the failure check, as with the tags.
    data->metricCalls.push_back(parameters);
    if (data->metricsFail)
        throw std::runtime_error("metric query failed");
    auto copy = data->metricRows;
    co_return copy;
}

// A catalogue metric with just the two fields the editor tests need.
inline metric_query::TavroloQuerableMetric catalogueEntry(const char *variable,
                                                          const char *description = "")
{
    metric_query::TavroloQuerableMetric entry;
    entry.variable = QString::fromLatin1(variable);
    entry.description = QString::fromLatin1(description);
    return entry;
}

inline CalendarQuerySources fakeSources(const std::shared_ptr<FakeCalendarData> &data)
{
    // Each callback holds its own pointer to the data, which keeps it alive as long as the
    // sources. The unit setting is read on each call, so it can be switched between two fetches.
    return {
        .completedSessions =
            [data](common::DateTime start, common::DateTime end) {
                return fakeSessions(data, start, end);
            },
        .plannedSessions = [data](common::DateTime, common::DateTime) { return fakePlanned(data); },
        .templates = [data] { return fakeTemplates(data); },
        .tags = [data](common::DateTime, common::DateTime) { return fakeTags(data); },
        .metrics =
            [data](metric_query::MetricQueryParameters parameters) {
                // The parameters are handed on by move, as this lambda has no further use for
                // them.
                return fakeMetrics(data, std::move(parameters));
            },
        .usesImperialUnits = [data] { return data->imperial; }};
}

} // namespace tavrolo::query_widgets::calendar_testing
