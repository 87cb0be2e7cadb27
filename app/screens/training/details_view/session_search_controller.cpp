/*
 * Turns typed text into a debounced, asynchronous search and keeps the state a hits panel draws
 * from: hits, visibility, busy flag and last answered text. performSearch() schedules runSearch()
 * through the debouncer. Picking a hit goes through selectSession(), which reads the stored
 * session before it closes the panel. The coroutines share m_searchGeneration: whatever makes
 * running searches obsolete advances it, and a search that wakes to another number drops its
 * outcome.
 */
#include "screens/training/details_view/session_search_controller.h"

#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/tasks.h"

#include <QPointer>

namespace tavrolo::training_details_view {

SessionSearchController::SessionSearchController(SessionSearchSources sources,
                                                 std::shared_ptr<runtime::Clock> clock,
                                                 QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_debouncer(
          std::make_unique<runtime::Debouncer>(runtime::Milliseconds(300), std::move(clock)))
{}

SessionSearchController::~SessionSearchController() = default;

void SessionSearchController::performSearch(const QString &text)
{
    // Cancelling comes before the empty check, so clearing the field within the 300 ms leaves no
    // older text waiting to be searched.
    m_debouncer->cancel();
    if (text.trimmed().isEmpty()) {
        // A search still running for older text must not reopen the panel.
        ++m_searchGeneration;
        m_results.clear();
        m_showResults = false;
        m_isSearching = false;
        m_lastQuery.clear();
        emit changed();
        return;
    }
    if (text == m_lastQuery)
        return;
    m_debouncer->run([this, text] {
        runtime::fireAndForget(runSearch(text), QStringLiteral("session search"));
    });
}

QCoro::Task<void> SessionSearchController::runSearch(QString text)
{
    // The controller may be destroyed while the search is suspended, so members are reached
    // through this pointer after the await, and the callable is copied to outlive m_sources.
    const QPointer<SessionSearchController> self(this);
    const auto search = m_sources.search;
    // Earlier hits stay in m_results until this search ends; only the flags change here.
    const int generation = ++m_searchGeneration;
    m_isSearching = true;
    m_showResults = true;
    emit changed();
    std::vector<TrainingSessionSearchResult> hits;
    try {
        const std::vector<nlohmann::ordered_json> found = co_await search(text);
        for (const auto &item : found) {
            if (item.is_object() && item.value("resultType", std::string()) == "training")
                hits.push_back(TrainingSessionSearchResult::fromMap(item));
        }
    } catch (...) {
        const QString message = runtime::errorMessage();
        if (!self || generation != self->m_searchGeneration)
            co_return;
        self->m_results.clear();
        self->m_isSearching = false;
        self->m_showResults = false;
        // Forgetting the query lets the same text be searched again after a failure; otherwise
        // performSearch() would skip it as already answered.
        self->m_lastQuery.clear();
        emit self->changed();
        emit self->searchFailed(QStringLiteral("Search failed: Error searching training sessions: ")
                                + message);
        co_return;
    }
    // A search started after this one answers for newer text.
    if (!self || generation != self->m_searchGeneration)
        co_return;
    self->m_results = std::move(hits);
    self->m_isSearching = false;
    self->m_lastQuery = text;
    emit self->changed();
}

QCoro::Task<void> SessionSearchController::selectSession(TrainingSessionSearchResult result)
{
    const QPointer<SessionSearchController> self(this);
    const auto read = m_sources.readSession;
    std::optional<training::TrainingSession> session;
    try {
        session = co_await read(result.id);
    } catch (...) {
        // A hit whose row can no longer be read is passed over.
        co_return;
    }
    if (!session || !self)
        co_return;
    // A search still running must not put its hits back once a session is chosen.
    ++self->m_searchGeneration;
    self->m_showResults = false;
    self->m_results.clear();
    self->m_lastQuery.clear();
    emit self->sessionChosen(*session);
    emit self->changed();
    if (self->onSessionSelected)
        self->onSessionSelected(session);
}

void SessionSearchController::clearSelection()
{
    m_debouncer->cancel();
    ++m_searchGeneration;
    m_results.clear();
    m_showResults = false;
    m_isSearching = false;
    m_lastQuery.clear();
    emit selectionCleared();
    emit changed();
    if (onSessionSelected)
        onSessionSelected(std::nullopt);
}

void SessionSearchController::focusLost()
{
    // A panel with hits stays open without the focus.
    if (!m_results.empty() || !m_showResults)
        return;
    m_showResults = false;
    emit changed();
}

} // namespace tavrolo::training_details_view
