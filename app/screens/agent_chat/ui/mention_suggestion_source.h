#pragma once

#include "screens/agent_chat/ui/agent_mention.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::agent_chat {

/// Finds up to `limit` items of one domain; a missing query lists the domain's newest items.
using MentionItemSearch = std::function<QCoro::Task<std::vector<global_search::SearchResult>>(
    global_search::SearchDomain domain, std::optional<QString> query, int limit)>;

/// The composer's suggestion list for each change of its text or caret. Searches may finish out
/// of order: only the newest request changes the list, and one that finishes after the source
/// is gone changes nothing.
class MentionSuggestionSource final
{
public:
    /// Without a search (no database) item mode lists nothing.
    MentionSuggestionSource(std::optional<AgentMentionConfig> config, MentionItemSearch search);
    ~MentionSuggestionSource();
    MentionSuggestionSource(const MentionSuggestionSource &) = delete;
    MentionSuggestionSource &operator=(const MentionSuggestionSource &) = delete;

    /// The list for this text and caret; an older request answers an empty list.
    [[nodiscard]] QCoro::Task<std::vector<global_search::SearchResult>> load(QString text,
                                                                             int cursorOffset);
    /// Back to idle after a choice: no context, no list.
    void reset();

    [[nodiscard]] const std::optional<AgentMentionParseResult> &activeMentionParse() const;
    [[nodiscard]] const std::vector<global_search::SearchResult> &mentionOptions() const;
    [[nodiscard]] bool isLoading() const;

    /// Opaque; the searches still out hold it weakly.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tavrolo::agent_chat
