/*
 * Answers what the chat page should show or offer, mostly by reading an AgentChatState that it
 * never changes. messagesOf gives the messages of the open conversation or null, and the plan,
 * approval and retry lookups start from it, so without an open conversation they find nothing.
 * What they find is returned as a copy, which stays usable after the state moves on. The accent
 * colour, the theme check and the suggested questions do not depend on the state.
 */
#include "screens/agent_chat/page/chat_page_rules.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/theme_service.h"

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {

using L10n = l10n::L10n;

bool showsPlan(const AgentMessage &message)
{
    return message.type == AgentMessageType::assistant
           && message.status != AgentMessageStatus::cancelled && !message.planSteps.empty();
}

// The pointer leads into `state` itself, so it must not be kept beyond the state it came from.
const std::vector<SharedMessage> *messagesOf(const AgentChatState &state)
{
    if (!state.currentConversation)
        return nullptr;
    return &state.currentConversation->messages();
}

} // namespace

QColor aiAccentColor(bool dark)
{
    return dark ? QColor(0xFE, 0xCA, 0xCA) : QColor(0xC2, 0x18, 0x5B);
}

bool isDarkThemeShown()
{
    return kit::ThemeService::current().brightness() == kit::Brightness::Dark;
}

std::vector<QString> suggestedQuestions()
{
    return {
        L10n::pick(u"Show me my sleep data for last week", u"Näytä unidata viime viikolta"),
        L10n::pick(u"Create a chart of my heart rate trends", u"Luo kaavio syketrendistäni"),
        L10n::pick(u"What are my activity stats for this month?",
                   u"Mitkä ovat aktiivisuustilastoni tässä kuussa?"),
        L10n::pick(u"What is my average sleep score for the last year?",
                   u"Mikä on unipisteideni keskiarvo viime vuodelta?"),
    };
}

std::optional<AgentMessage> stickyPlanMessage(const AgentChatState &state,
                                              const std::optional<QString> &dismissedId)
{
    const auto *messages = messagesOf(state);
    // The check for an empty list also guards the call of back() below.
    if (!messages || messages->empty())
        return std::nullopt;
    std::optional<AgentMessage> found;
    if (state.currentProcessingMessageId) {
        const auto processing =
            std::find_if(messages->begin(), messages->end(), [&state](const SharedMessage &entry) {
                return entry->id == *state.currentProcessingMessageId;
            });
        if (processing != messages->end() && showsPlan(**processing))
            found = **processing;
    }
    // A processed message without a plan to show does not end the search. With A being processed
    // and B last, A wins if it has plan steps; if it has none, B is tried.
    if (!found && showsPlan(*messages->back()))
        found = *messages->back();
    // The dismissal is checked after the choice, so closing the plan of A gives no header at all,
    // even when the last message B has a plan too.
    if (found && dismissedId && found->id == *dismissedId)
        return std::nullopt;
    return found;
}

std::optional<AgentMessage> pendingApprovalMessage(const AgentChatState &state)
{
    const auto *messages = messagesOf(state);
    if (!messages)
        return std::nullopt;
    // The search runs from the newest message back, and one pending call is enough, even beside
    // calls already decided.
    for (auto entry = messages->rbegin(); entry != messages->rend(); ++entry) {
        const auto &calls = (*entry)->pendingToolCalls;
        if (std::any_of(calls.begin(), calls.end(), [](const PendingToolCall &call) {
                return call.status == ToolCallApprovalStatus::pending;
            }))
            return **entry;
    }
    return std::nullopt;
}

bool isPlanExecuting(const AgentMessage &message)
{
    switch (message.status) {
    case AgentMessageStatus::streaming:
    case AgentMessageStatus::toolProgress:
    case AgentMessageStatus::processing:
    case AgentMessageStatus::pendingApproval:
        return true;
    // With any other status the streaming flag decides, so a message whose status lags behind its
    // stream still counts as running.
    default:
        return message.isStreaming;
    }
}

QString
composerHint(const AgentChatState &state, const std::optional<QString> &placeholder, bool mobile)
{
    // The order sets the priority: on mobile the loading text wins even over a given placeholder,
    // while elsewhere loading does not change the hint.
    if (state.isLoading && mobile)
        return L10n::pick(u"Working on your request", u"Käsitellään pyyntöäsi");
    if (placeholder)
        return *placeholder;
    if (!state.currentConversation)
        return L10n::pick(u"Start a new conversation first", u"Aloita ensin uusi keskustelu");
    return L10n::pick(u"Ask...", u"Kysy...");
}

std::optional<AgentMessage> retryTarget(const AgentChatState &state, const QString &messageId)
{
    const auto *messages = messagesOf(state);
    if (!messages)
        return std::nullopt;
    const auto at =
        std::find_if(messages->begin(), messages->end(), [&messageId](const SharedMessage &entry) {
            return entry->id == messageId;
        });
    if (at == messages->end())
        return std::nullopt;
    if ((*at)->type == AgentMessageType::user)
        return **at;
    const bool failedAnswer =
        ((*at)->type == AgentMessageType::assistant && (*at)->status == AgentMessageStatus::failed)
        || (*at)->type == AgentMessageType::error;
    if (!failedAnswer)
        return std::nullopt;
    // A reverse iterator made from `at` points to the element before it. With a user message at 0
    // and its failed answer at 1, the search starts at 0 and never meets the answer itself.
    for (auto before = std::make_reverse_iterator(at); before != messages->rend(); ++before) {
        if ((*before)->type == AgentMessageType::user)
            return **before;
    }
    return std::nullopt;
}

bool hasMessages(const AgentChatState &state)
{
    return state.currentConversation && !state.currentConversation->messages().empty();
}

bool composerEnabled(const AgentChatState &state)
{
    return state.currentConversation.has_value() && !state.error.has_value();
}

bool showSendSpinner(const AgentChatState &state)
{
    // False only while loading with a processing message known; with nothing loading it is true as
    // well, so the result alone does not tell that a request runs.
    return !(state.isLoading && state.currentProcessingMessageId.has_value());
}

} // namespace tavrolo::agent_chat
