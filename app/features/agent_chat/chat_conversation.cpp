/*
 * Builds, edits, compares and stores a chat thread as an immutable value. Edits of the message
 * list work on a copied vector of shared pointers and end in withMessages, which uses copyWith to
 * stamp the update time and raise the revision. An edit that finds nothing to change returns a
 * plain copy, except updateMessage, which counts as a change either way. The summaries are derived
 * from a whole conversation, and the JSON readers expect the keys that the writers produce.
 */
#include "features/agent_chat/chat_conversation.h"

#include "common/json_array_of.h"

#include <algorithm>
#include <atomic>

namespace tavrolo::agent_chat {

namespace cj = chat_json;

namespace {
// Counted in UTF-16 code units, as QString does, and without the three dots.
constexpr qsizetype previewLength = 100;

QString newConversationId()
{
    // Ids become file names: one made in the same millisecond as the one before is raised
    // past it, so two chats never share a file.
    static std::atomic<std::int64_t> lastId{0};
    std::int64_t id = common::DateTime::now().millisecondsSinceEpoch();
    // A failed exchange, whether another thread won or it failed spuriously, reloads previous, so
    // each round computes a new candidate. With the clock at 1000, a last id of 1000 gives 1001
    // and a last id of 900 gives 1000. If the clock steps back, ids still rise within this
    // process.
    std::int64_t previous = lastId.load();
    while (true) {
        const std::int64_t candidate = std::max(id, previous + 1);
        if (lastId.compare_exchange_weak(previous, candidate)) {
            id = candidate;
            break;
        }
    }
    return QString::number(id);
}

QString previewOf(const QString &content)
{
    // A text of exactly 100 units is returned whole, while one of 101 becomes 100 units plus the
    // dots, 103 in all. If unit 100 is a high surrogate, 99 units are kept.
    if (content.size() <= previewLength)
        return content;
    qsizetype cut = previewLength;
    // A cut between the halves of a surrogate pair leaves text the encoder cannot write.
    if (content.at(cut - 1).isHighSurrogate())
        --cut;
    return content.left(cut) + QStringLiteral("...");
}
} // namespace

AgentConversation AgentConversation::create(const QString &title, std::optional<Json> context)
{
    AgentConversation conversation;
    conversation.m_id = newConversationId();
    conversation.m_title = title;
    conversation.m_createdAt = common::DateTime::now();
    // Copied rather than read from the clock again, so a new conversation has equal creation and
    // update times. The id took its own clock reading and need not match them.
    conversation.m_updatedAt = conversation.m_createdAt;
    conversation.m_context = std::move(context);
    return conversation;
}

AgentConversation AgentConversation::copyWith(Changes changes) const
{
    // Starting from a full copy carries over the fields that Changes cannot name. An engaged
    // optional counts as a change even when its value is empty, so an empty title replaces the old
    // one.
    AgentConversation copy = *this;
    if (changes.title)
        copy.m_title = std::move(*changes.title);
    if (changes.messages)
        copy.m_messages = std::move(*changes.messages);
    if (changes.updatedAt)
        copy.m_updatedAt = *changes.updatedAt;
    if (changes.conversationRevision)
        copy.m_conversationRevision = *changes.conversationRevision;
    return copy;
}

AgentConversation AgentConversation::withMessages(std::vector<SharedMessage> messages) const
{
    // The revision counts up from this object, not from the latest stored state: two edits made
    // separately from revision 4 both give revision 5. To build up changes, apply each edit to the
    // result of the one before.
    return copyWith({.messages = std::move(messages),
                     .updatedAt = common::DateTime::now(),
                     .conversationRevision = m_conversationRevision + 1});
}

AgentConversation AgentConversation::addMessage(AgentMessage message) const
{
    // Copies the pointers only; the messages themselves stay shared with this conversation.
    std::vector<SharedMessage> messages = m_messages;
    messages.push_back(std::make_shared<const AgentMessage>(std::move(message)));
    return withMessages(std::move(messages));
}

AgentConversation AgentConversation::updateMessage(const QString &messageId,
                                                   AgentMessage message) const
{
    // Made once before the loop, so if several entries have the id, they all share this one
    // message. The replacement keeps the id it carries, which is not compared with messageId.
    const auto shared = std::make_shared<const AgentMessage>(std::move(message));
    std::vector<SharedMessage> messages = m_messages;
    for (SharedMessage &existing : messages) {
        if (existing->id == messageId)
            existing = shared;
    }
    return withMessages(std::move(messages));
}

AgentConversation AgentConversation::removeMessagesAfterPoint(const QString &messageId) const
{
    const auto found = std::ranges::find_if(
        m_messages, [&](const SharedMessage &message) { return message->id == messageId; });
    if (found == m_messages.end())
        return *this;
    // The end of the range is exclusive, so std::next keeps the found message: cutting [a, b, c]
    // at b leaves [a, b]. When the match is already last, the list stays the same but the revision
    // still rises.
    return withMessages(std::vector<SharedMessage>(m_messages.begin(), std::next(found)));
}

AgentConversation AgentConversation::removeUserMessageAndResponse(const QString &messageId) const
{
    const auto found = std::ranges::find_if(
        m_messages, [&](const SharedMessage &message) { return message->id == messageId; });
    if (found == m_messages.end() || (*found)->type != AgentMessageType::user)
        return *this;
    std::vector<SharedMessage> messages = m_messages;
    // The search ran over m_messages, and its iterator cannot be used to erase from the copy, so
    // the position is carried over by distance.
    const auto at = messages.begin() + std::distance(m_messages.begin(), found);
    // The end check must come first, since the user message may be the last one. From [user,
    // assistant, user], removing the first leaves [user]; from [user, user], only the first goes.
    const bool answerFollows =
        std::next(at) != messages.end() && (*std::next(at))->type == AgentMessageType::assistant;
    messages.erase(at, answerFollows ? std::next(at, 2) : std::next(at));
    return withMessages(std::move(messages));
}

AgentConversation AgentConversation::markInterruptedTurns() const
{
    // Remembers whether anything changed, so a thread without interrupted turns keeps its update
    // time and revision. Only the marked messages are allocated anew.
    bool marked = false;
    std::vector<SharedMessage> messages = m_messages;
    for (SharedMessage &message : messages) {
        if (message->needsInterruptionMarker()) {
            message = std::make_shared<const AgentMessage>(message->markInterrupted());
            marked = true;
        }
    }
    return marked ? withMessages(std::move(messages)) : *this;
}

Json AgentConversation::toJson() const
{
    Json json = Json::object();
    json["schemaVersion"] = m_schemaVersion;
    json["id"] = cj::text(m_id);
    json["title"] = cj::text(m_title);
    json["messages"] = common::jsonArrayOf<Json>(m_messages, &AgentMessage::toJson);
    json["createdAt"] = cj::dateTime(m_createdAt);
    json["updatedAt"] = cj::dateTime(m_updatedAt);
    json["isActive"] = m_isActive;
    if (m_context)
        json["context"] = *m_context;
    json["conversationRevision"] = m_conversationRevision;
    json["lastHydratedAt"] = cj::optionalDateTime(m_lastHydratedAt);
    json["lastHydratedRevision"] = cj::optional(m_lastHydratedRevision);
    json["lastHydratedSessionId"] = cj::optionalText(m_lastHydratedSessionId);
    return json;
}

AgentConversation AgentConversation::fromJson(const Json &map)
{
    cj::requireObject(map, "A conversation");
    AgentConversation conversation;
    conversation.m_id = cj::requireText(map, "id");
    conversation.m_title = cj::requireText(map, "title");
    // The list is required, but an empty one is accepted. One message that fails to read fails the
    // whole conversation.
    const Json *messages = cj::present(map, "messages");
    if (!messages || !messages->is_array())
        throw ChatDataError(QStringLiteral("\"messages\" must be a list"));
    for (const Json &message : *messages) {
        conversation.m_messages.push_back(
            std::make_shared<const AgentMessage>(AgentMessage::fromJson(message)));
    }
    conversation.m_createdAt = cj::requireDateTime(map, "createdAt");
    conversation.m_updatedAt = cj::requireDateTime(map, "updatedAt");
    conversation.m_isActive = cj::boolOr(map, "isActive", true);
    conversation.m_context = cj::readObject(map, "context");
    // Without the key the version reads as 1, not the 2 that a new conversation starts with.
    conversation.m_schemaVersion = cj::readInteger(map, "schemaVersion").value_or(1);
    // Must come after the messages are read, because their number is the fallback: a stored thread
    // of 5 messages without a revision starts at 5.
    conversation.m_conversationRevision =
        cj::readInteger(map, "conversationRevision")
            .value_or(static_cast<std::int64_t>(conversation.m_messages.size()));
    conversation.m_lastHydratedAt = cj::readDateTime(map, "lastHydratedAt");
    conversation.m_lastHydratedRevision = cj::readInteger(map, "lastHydratedRevision");
    conversation.m_lastHydratedSessionId = cj::readText(map, "lastHydratedSessionId");
    return conversation;
}

bool AgentConversation::operator==(const AgentConversation &other) const
{
    // Threads derived from one another share most pointers, so the identity test spares a deep
    // comparison of those messages. Entries are dereferenced without a check, so the list must not
    // hold null pointers.
    const bool sameMessages = std::ranges::equal(
        m_messages, other.m_messages, [](const SharedMessage &a, const SharedMessage &b) {
            return a == b || *a == *b;
        });
    return sameMessages && m_id == other.m_id && m_title == other.m_title
           && m_createdAt == other.m_createdAt && m_updatedAt == other.m_updatedAt
           && m_isActive == other.m_isActive && m_context == other.m_context
           && m_schemaVersion == other.m_schemaVersion
           && m_conversationRevision == other.m_conversationRevision
           && m_lastHydratedAt == other.m_lastHydratedAt
           && m_lastHydratedRevision == other.m_lastHydratedRevision
           && m_lastHydratedSessionId == other.m_lastHydratedSessionId;
}

ConversationMetadata ConversationMetadata::fromConversation(const AgentConversation &conversation)
{
    const auto &messages = conversation.messages();
    // The values are matched to the fields by position, so their order must follow the declaration
    // in the struct. A last message with empty content gives an empty preview, which is different
    // from none.
    return {conversation.id(),
            conversation.title(),
            conversation.createdAt(),
            conversation.updatedAt(),
            messages.empty() ? std::nullopt : std::optional(previewOf(messages.back()->content)),
            static_cast<std::int64_t>(messages.size())};
}

Json ConversationMetadata::toJson() const
{
    Json json = Json::object();
    json["id"] = cj::text(id);
    json["title"] = cj::text(title);
    json["createdAt"] = cj::dateTime(createdAt);
    json["updatedAt"] = cj::dateTime(updatedAt);
    json["preview"] = cj::optionalText(preview);
    json["messageCount"] = messageCount;
    return json;
}

ConversationMetadata ConversationMetadata::fromJson(const Json &map)
{
    cj::requireObject(map, "A conversation summary");
    // Also positional. The preview may be absent, while the other keys are required.
    return {cj::requireText(map, "id"),
            cj::requireText(map, "title"),
            cj::requireDateTime(map, "createdAt"),
            cj::requireDateTime(map, "updatedAt"),
            cj::readText(map, "preview"),
            cj::requireInteger(map, "messageCount")};
}

void sortNewestFirst(std::vector<ConversationMetadata> &summaries)
{
    // Summaries with equal times keep their order, so an entry placed in front before sorting
    // stays ahead of others with the same time.
    std::ranges::stable_sort(summaries,
                             [](const ConversationMetadata &a, const ConversationMetadata &b) {
                                 return a.updatedAt > b.updatedAt;
                             });
}

} // namespace tavrolo::agent_chat
