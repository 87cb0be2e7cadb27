/*
 * Turns the composer's text and caret into a suggestion list, either of domains or of items found
 * by an asynchronous search. load parses the context, answers from the stored list if the key is
 * unchanged, and otherwise takes a new request number. Domain lists are built on the spot, while
 * item lists come from a coroutine that writes to the shared state when it finishes. That
 * coroutine compares its request number with the counter first, so a newer request makes an older
 * result harmless.
 */
#include "screens/agent_chat/ui/mention_suggestion_source.h"

#include "logging/log_manager.h"

#include <exception>

namespace tavrolo::agent_chat {

using global_search::SearchResult;

// Kept behind a shared pointer so that a search can find out whether the source still exists. The
// list, its key and the loading flag describe one result and are published together.
struct MentionSuggestionSource::State
{
    std::optional<AgentMentionConfig> config;
    MentionItemSearch search;
    std::optional<AgentMentionParseResult> activeMentionParse;
    std::vector<SearchResult> mentionOptions;
    bool mentionOptionsLoading = false;
    std::optional<QString> lastMentionOptionsKey;
    quint64 mentionRequestCounter = 0;
};

namespace {

// Runs over a weak pointer: the composer may go while the search is out.
QCoro::Task<std::vector<SearchResult>>
searchItems(std::weak_ptr<MentionSuggestionSource::State> weak,
            MentionItemSearch search,
            global_search::SearchDomain domain,
            std::optional<QString> query,
            int limit,
            quint64 request,
            QString key)
{
    std::vector<SearchResult> found;
    bool failed = false;
    // An empty function skips the search but not the steps below: an empty list is still published
    // and loading still ends.
    if (search) {
        try {
            found = co_await search(domain, std::move(query), limit);
        } catch (const std::exception &error) {
            failed = true;
            logging::LogManager::instance().logger().error(
                QStringLiteral("[AgentChatInputMention] item search failed"),
                QString::fromUtf8(error.what()));
        }
    }
    // Locked only after the wait, so a pending search doesn't keep the state alive.
    const std::shared_ptr<MentionSuggestionSource::State> state = weak.lock();
    // A stale request leaves the loading flag alone too, since it now belongs to the newer
    // request.
    if (!state || state->mentionRequestCounter != request)
        co_return std::vector<SearchResult>{};
    if (failed)
        found.clear();
    state->mentionOptions = found;
    state->mentionOptionsLoading = false;
    state->lastMentionOptionsKey = key;
    co_return found;
}

// Finishes without suspending and wraps a list that is already known in the task type load
// returns.
QCoro::Task<std::vector<SearchResult>> ready(std::vector<SearchResult> options)
{
    co_return options;
}

} // namespace

MentionSuggestionSource::MentionSuggestionSource(std::optional<AgentMentionConfig> config,
                                                 MentionItemSearch search)
    : m_state(std::make_shared<State>())
{
    m_state->config = std::move(config);
    m_state->search = std::move(search);
}

MentionSuggestionSource::~MentionSuggestionSource() = default;

QCoro::Task<std::vector<SearchResult>> MentionSuggestionSource::load(QString text, int cursorOffset)
{
    State *state = m_state.get();
    const auto parse = parseMentionContext(cursorOffset, text);
    if (!parse || !state->config || !state->config->enabled) {
        if (!state->activeMentionParse && state->mentionOptions.empty())
            return ready({});
        state->activeMentionParse.reset();
        state->mentionOptions.clear();
        state->mentionOptionsLoading = false;
        state->lastMentionOptionsKey.reset();
        // Makes searches that are still out stale, so they can't refill the list just cleared.
        ++state->mentionRequestCounter;
        return ready({});
    }
    state->activeMentionParse = parse;
    const QString key = buildMentionOptionsKey(*parse);
    // The loading test matters when the user goes from key A to B and back before B has finished.
    // The stored list is still A's, but B holds the newest number and would replace it, so A needs
    // a new request.
    if (key == state->lastMentionOptionsKey && !state->mentionOptionsLoading)
        return ready(state->mentionOptions);
    const quint64 request = ++state->mentionRequestCounter;
    // Needs no search. The number taken above already shuts out any item search still running.
    if (parse->mode == AgentMentionMode::domain) {
        std::vector<SearchResult> options;
        for (const MentionDomainRow &row : domainSuggestions(*state->config, parse->domainQuery))
            options.push_back(domainSuggestionResult(row));
        state->mentionOptions = options;
        state->mentionOptionsLoading = false;
        state->lastMentionOptionsKey = key;
        return ready(std::move(options));
    }
    // The previous options stay readable until the new search publishes its own.
    state->mentionOptionsLoading = true;
    const auto row = itemSearchDomain(*state->config, parse->domainQuery);
    std::optional<QString> query;
    if (!parse->itemQuery.isEmpty())
        query = parse->itemQuery;
    // If no domain matches, the empty function makes searchItems publish an empty list; the
    // training value below only fills the argument and is never searched.
    MentionItemSearch search = row ? state->search : MentionItemSearch{};
    const global_search::SearchDomain domain =
        row ? row->searchDomain : global_search::SearchDomain::training;
    // Not a coroutine itself: nothing here outlives the call but the weak pointer.
    return searchItems(
        m_state, std::move(search), domain, std::move(query), state->config->limit, request, key);
}

void MentionSuggestionSource::reset()
{
    m_state->activeMentionParse.reset();
    m_state->mentionOptions.clear();
    m_state->mentionOptionsLoading = false;
    m_state->lastMentionOptionsKey.reset();
}

const std::optional<AgentMentionParseResult> &MentionSuggestionSource::activeMentionParse() const
{
    return m_state->activeMentionParse;
}

const std::vector<SearchResult> &MentionSuggestionSource::mentionOptions() const
{
    return m_state->mentionOptions;
}

bool MentionSuggestionSource::isLoading() const
{
    return m_state->mentionOptionsLoading;
}

} // namespace tavrolo::agent_chat
