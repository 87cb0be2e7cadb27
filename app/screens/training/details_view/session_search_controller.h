#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/details_view/session_search_result.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::runtime {
class Debouncer;
} // namespace tavrolo::runtime

namespace tavrolo::training_details_view {

/// Where the search field finds its hits and the chosen session's row.
struct SessionSearchSources
{
    /// The generic search's hits for a text, every kind, newest first.
    std::function<QCoro::Task<std::vector<nlohmann::ordered_json>>(QString text)> search{};
    /// The summary session of a stored id; none when it has no row.
    std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)> readSession{};
};

/// The session search field without its widgets: the debounced search of the typed text, the
/// hits panel's state, picking a hit and clearing.
class SessionSearchController final : public QObject
{
    Q_OBJECT

public:
    SessionSearchController(SessionSearchSources sources,
                            std::shared_ptr<runtime::Clock> clock,
                            QObject *parent = nullptr);
    ~SessionSearchController() override;

    [[nodiscard]] const std::vector<TrainingSessionSearchResult> &results() const
    {
        return m_results;
    }

    [[nodiscard]] bool isSearching() const { return m_isSearching; }

    [[nodiscard]] bool showResults() const { return m_showResults; }

    [[nodiscard]] const QString &lastQuery() const { return m_lastQuery; }

    /// The field's text changed or was submitted: one search 300 ms after the last call.
    void performSearch(const QString &text);

    /// Reads the hit's session; when it has a row, reports it and closes the panel.
    QCoro::Task<void> selectSession(TrainingSessionSearchResult result);

    /// Empties everything and reports that nothing is selected.
    void clearSelection();

    /// The field lost the focus: an empty panel closes.
    void focusLost();

signals:
    void changed();
    /// A hit was chosen: the field shows its label.
    void sessionChosen(const training::TrainingSession &session);
    /// The selection was cleared: the field empties.
    void selectionCleared();
    /// A search failed, with the text to show.
    void searchFailed(const QString &message);

public:
    /// Told the chosen session, or none when the selection is cleared.
    std::function<void(const std::optional<training::TrainingSession> &)> onSessionSelected;

private:
    QCoro::Task<void> runSearch(QString text);

    SessionSearchSources m_sources;
    std::unique_ptr<runtime::Debouncer> m_debouncer;
    std::vector<TrainingSessionSearchResult> m_results;
    bool m_isSearching = false;
    bool m_showResults = false;
    QString m_lastQuery;
    int m_searchGeneration = 0;
};

} // namespace tavrolo::training_details_view
