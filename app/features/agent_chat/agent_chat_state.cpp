/*
 * Holds one chat session's state as a value that is replaced whole, and writes changed
 * conversations to the history after a delay. Each change builds a new AgentChatState with
 * copyWith and passes it to updateState, which stores it and signals. Changes to the open
 * conversation's messages go through updateConversation, which also leaves a copy in m_pendingSave
 * for the debouncer; flushPendingSave hands that copy to saveToHistory. The coroutines copy what
 * they need before they wait, since the holder may be destroyed meanwhile, and history failures
 * are logged rather than thrown to the caller.
 */
#include "features/agent_chat/agent_chat_state.h"

#include "features/agent_chat/chat_history_provider.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QPointer>

#include <algorithm>
#include <exception>

namespace tavrolo::agent_chat {

namespace {

constexpr runtime::Milliseconds kAutoSaveDelay{500};
constexpr qsizetype kTitleLength = 50;
constexpr qsizetype kTitleBlankAfter = 30;

bool isPlaceholderTitle(const QString &title)
{
    return title == QLatin1String("New Conversation") || title == QLatin1String("New Chat");
}

/// A cut that would leave half a surrogate pair at its end moves one before it.
qsizetype wholeCharacters(const QString &text, qsizetype length)
{
    // With a length of 50 and the first half of an emoji at index 49, the cut moves to 49. A cut
    // at the very end of the text splits nothing and is left alone.
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        return length - 1;
    return length;
}

QString describe(const std::exception_ptr &error)
{
    // An exception_ptr gives up its message only by being rethrown and caught again.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A failed automatic save is logged: the user would otherwise find the chat missing later
// with no trace of why.
QCoro::Task<void> saveToHistory(std::shared_ptr<ChatHistoryProvider> provider,
                                AgentConversation conversation)
{
    // Taken first because the conversation is moved into the provider call, and both log messages
    // need the id.
    const QString id = conversation.id();
    try {
        // The history can fail by a returned error or by an exception, and each has its own branch
        // here.
        const auto saved = co_await provider->saveConversation(std::move(conversation));
        if (!saved) {
            logging::getLogger().warning(
                QStringLiteral("Failed to save conversation %1: %2").arg(id, saved.error()));
        }
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to save conversation %1: %2")
                                         .arg(id, describe(std::current_exception())));
    }
}

void replaceById(std::vector<AgentConversation> &conversations,
                 const AgentConversation &conversation)
{
    // Keeps the entry's place in the list; a conversation that is not listed is not added.
    for (AgentConversation &entry : conversations) {
        if (entry.id() == conversation.id())
            entry = conversation;
    }
}

} // namespace

AgentChatState AgentChatState::copyWith(Changes changes) const
{
    AgentChatState next = *this;
    if (changes.conversations)
        next.conversations = std::move(*changes.conversations);
    // The outer optional says whether the field was given and the inner one is its new value, so a
    // given none closes the open conversation.
    if (changes.currentConversation)
        next.currentConversation = std::move(*changes.currentConversation);
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.error)
        next.error = std::move(*changes.error);
    if (changes.currentProcessingMessageId)
        next.currentProcessingMessageId = std::move(changes.currentProcessingMessageId);
    // This id has a single optional level, where none already means not given, so clearing needs a
    // flag of its own. It is tested last to win over an id.
    if (changes.clearCurrentProcessingMessageId)
        next.currentProcessingMessageId.reset();
    return next;
}

AgentChatState AgentChatState::setError(const QString &text) const
{
    return copyWith({.isLoading = false, .error = std::optional<QString>(text)});
}

QString titleFromFirstMessage(const QString &content)
{
    const QString trimmed = content.trimmed();
    if (trimmed.size() <= kTitleLength)
        return trimmed;
    QString cut = trimmed.left(wholeCharacters(trimmed, kTitleLength));
    const qsizetype lastBlank = cut.lastIndexOf(QLatin1Char(' '));
    // Only a blank past index 30 moves the cut. With the last blank at index 44 the title is 44
    // characters and the dots; with the last one at 12 it keeps all 50, even if that ends inside a
    // word.
    if (lastBlank > kTitleBlankAfter)
        cut.truncate(lastBlank);
    return cut + QStringLiteral("...");
}

AgentChatStateNotifier::AgentChatStateNotifier(std::shared_ptr<runtime::Clock> clock)
    : m_autoSave(kAutoSaveDelay, std::move(clock))
{}

AgentChatStateNotifier::~AgentChatStateNotifier()
{
    // The save owns its copies of the provider and the conversation, so it does not depend on the
    // holder being destroyed here.
    flushPendingSave();
}

void AgentChatStateNotifier::setHistoryProvider(std::shared_ptr<ChatHistoryProvider> provider)
{
    m_historyProvider = std::move(provider);
}

void AgentChatStateNotifier::updateState(AgentChatState state)
{
    // Compares the whole state, conversations included. The new state is stored before the signal
    // goes out, because slots read it through state().
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit changed();
}

void AgentChatStateNotifier::updateConversation(const AgentConversation &conversation)
{
    std::vector<AgentConversation> conversations = m_state.conversations;
    replaceById(conversations, conversation);
    updateState(m_state.copyWith(
        {.conversations = std::move(conversations), .currentConversation = conversation}));
    scheduleAutoSave(conversation);
}

void AgentChatStateNotifier::scheduleAutoSave(const AgentConversation &conversation)
{
    // A change made while saving is off is not queued for later; the next change after it is on
    // again carries the whole conversation.
    if (!m_autoSaveEnabled || !m_historyProvider || m_disposed)
        return;
    // One save waits at a time: another conversation's waiting change is written now rather than
    // dropped for this one's.
    if (m_pendingSave && m_pendingSave->id() != conversation.id())
        flushPendingSave();
    m_pendingSave = conversation;
    // A further change replaces the waiting copy and starts the delay over, so a burst of changes
    // ends in one save.
    m_autoSave.run([this] { flushPendingSave(); });
}

void AgentChatStateNotifier::flushPendingSave()
{
    m_autoSave.cancel();
    if (!m_pendingSave)
        return;
    // The copy is taken out and the slot emptied before the save starts, so a second flush, as
    // from dispose and then the destructor, does not write it twice.
    AgentConversation conversation = std::move(*m_pendingSave);
    m_pendingSave.reset();
    if (m_historyProvider) {
        runtime::fireAndForget(saveToHistory(m_historyProvider, std::move(conversation)),
                               QStringLiteral("chat auto-save"));
    }
}

void AgentChatStateNotifier::dispose()
{
    flushPendingSave();
    // Stops only scheduleAutoSave; the state can still change, and persistCurrentConversationNow
    // still writes.
    m_disposed = true;
}

void AgentChatStateNotifier::createConversation(const QString &title, std::optional<Json> context)
{
    const AgentConversation conversation = AgentConversation::create(title, std::move(context));
    std::vector<AgentConversation> conversations = m_state.conversations;
    conversations.push_back(conversation);
    // Goes to updateState directly, since updateConversation would also schedule a save. The new
    // conversation reaches the history with its first message change or an explicit save.
    updateState(m_state.copyWith(
        {.conversations = std::move(conversations), .currentConversation = conversation}));
}

void AgentChatStateNotifier::addMessage(AgentMessage message)
{
    if (!m_state.currentConversation)
        return;
    const AgentConversation &current = *m_state.currentConversation;
    // Only a placeholder title is replaced: a user message "Plan my trip" in "New Chat" makes that
    // the title, while a title already chosen stays.
    const bool names =
        message.type == AgentMessageType::user && isPlaceholderTitle(current.title());
    // Worked out before the message is moved into the conversation below.
    const QString title = names ? titleFromFirstMessage(message.content) : QString();
    AgentConversation next = current.addMessage(std::move(message));
    if (names)
        next = next.copyWith({.title = title});
    // Message and title go out together, so listeners see one change.
    updateConversation(next);
}

void AgentChatStateNotifier::updateMessage(const QString &messageId, AgentMessage message)
{
    if (!m_state.currentConversation)
        return;
    updateConversation(m_state.currentConversation->updateMessage(messageId, std::move(message)));
}

// Takes a plain function pointer, so the lambdas passed in can capture nothing and get the id as
// an argument.
void AgentChatStateNotifier::changeCurrent(AgentConversation (*change)(const AgentConversation &,
                                                                       const QString &),
                                           const QString &messageId)
{
    if (!m_state.currentConversation)
        return;
    updateConversation(change(*m_state.currentConversation, messageId));
}

void AgentChatStateNotifier::removeMessagesAfterPoint(const QString &messageId)
{
    changeCurrent([](const AgentConversation &c,
                     const QString &id) { return c.removeMessagesAfterPoint(id); },
                  messageId);
}

void AgentChatStateNotifier::removeUserMessageAndResponse(const QString &messageId)
{
    changeCurrent([](const AgentConversation &c,
                     const QString &id) { return c.removeUserMessageAndResponse(id); },
                  messageId);
}

void AgentChatStateNotifier::setLoading(bool loading)
{
    updateState(m_state.copyWith({.isLoading = loading}));
}

void AgentChatStateNotifier::setError(const QString &text)
{
    updateState(m_state.setError(text));
}

void AgentChatStateNotifier::clearLoadingAndError()
{
    // The typed empty optional counts as a given none and clears the error; a bare std::nullopt
    // would mean not given and leave it standing.
    updateState(m_state.copyWith({.isLoading = false, .error = std::optional<QString>()}));
}

void AgentChatStateNotifier::setCurrentProcessingMessageId(const std::optional<QString> &id)
{
    if (id)
        updateState(m_state.copyWith({.currentProcessingMessageId = *id}));
    else
        updateState(m_state.copyWith({.clearCurrentProcessingMessageId = true}));
}

// Finishes normally even when the write fails, as saveToHistory logs the failure itself.
QCoro::Task<void> AgentChatStateNotifier::persistCurrentConversationNow()
{
    if (!m_state.currentConversation)
        co_return;
    m_autoSave.cancel();
    m_pendingSave.reset();
    if (!m_historyProvider)
        co_return;
    // Values copied: the holder may be gone when the save resumes.
    co_await saveToHistory(m_historyProvider, *m_state.currentConversation);
}

QCoro::Task<bool> AgentChatStateNotifier::loadConversationFromHistory(QString conversationId)
{
    // Keeps the provider alive across the waits, and makes the write-back go to the one that was
    // read from even if another is set meanwhile.
    const std::shared_ptr<ChatHistoryProvider> provider = m_historyProvider;
    if (!provider)
        co_return false;
    // Turns null if the holder is destroyed while the task waits, so it is tested after each wait
    // before a member is touched.
    QPointer<AgentChatStateNotifier> self(this);
    const bool wasEnabled = m_autoSaveEnabled;
    try {
        const std::optional<AgentConversation> loaded =
            co_await provider->loadConversation(conversationId);
        if (!self)
            co_return false;
        if (!loaded) {
            m_autoSaveEnabled = wasEnabled;
            co_return false;
        }
        const AgentConversation marked = loaded->markInterruptedTurns();
        m_autoSaveEnabled = false;
        std::vector<AgentConversation> conversations = m_state.conversations;
        const bool known = std::ranges::any_of(
            conversations, [&](const AgentConversation &c) { return c.id() == conversationId; });
        // A listed conversation keeps its place; an unlisted one goes to the end.
        if (known)
            replaceById(conversations, marked);
        else
            conversations.push_back(marked);
        updateState(m_state.copyWith(
            {.conversations = std::move(conversations), .currentConversation = marked}));
        // updateState schedules no save, so the marked turns are written here, and a conversation
        // that needed no marking is not written back. A failed write is logged and the result is
        // still true.
        if (!(marked == *loaded))
            co_await saveToHistory(provider, marked);
        if (self)
            m_autoSaveEnabled = wasEnabled;
        co_return true;
    } catch (...) {
        logging::getLogger().debug(QStringLiteral("Failed to load conversation %1: %2")
                                       .arg(conversationId, describe(std::current_exception())));
        if (self)
            m_autoSaveEnabled = wasEnabled;
        co_return false;
    }
}

void AgentChatStateNotifier::deleteConversation(const QString &conversationId)
{
    // A save still waiting for the conversation would write it back after its deletion.
    if (m_pendingSave && m_pendingSave->id() == conversationId) {
        m_autoSave.cancel();
        m_pendingSave.reset();
    }
    std::vector<AgentConversation> conversations;
    for (const AgentConversation &entry : m_state.conversations) {
        if (entry.id() != conversationId)
            conversations.push_back(entry);
    }
    std::optional<AgentConversation> current = m_state.currentConversation;
    // With A, B and C listed, deleting the open C opens B, and deleting A leaves C open. Deleting
    // the only conversation leaves none open.
    if (current && current->id() == conversationId) {
        current = conversations.empty() ? std::nullopt
                                        : std::optional<AgentConversation>(conversations.back());
    }
    updateState(m_state.copyWith(
        {.conversations = std::move(conversations), .currentConversation = std::move(current)}));
}

QCoro::Task<void> AgentChatStateNotifier::deleteConversationFromHistory(QString conversationId)
{
    // The session drops the conversation before the history is asked, so views update without
    // waiting, and a failed deletion does not bring it back.
    deleteConversation(conversationId);
    const std::shared_ptr<ChatHistoryProvider> provider = m_historyProvider;
    if (!provider)
        co_return;
    try {
        // No member is used after this wait, so the holder may be gone by then; the provider and
        // the id live in the task itself.
        const auto deleted = co_await provider->deleteConversation(conversationId);
        if (!deleted) {
            logging::getLogger().debug(QStringLiteral("Failed to delete conversation %1 from "
                                                      "history: %2")
                                           .arg(conversationId, deleted.error()));
        }
    } catch (...) {
        logging::getLogger().debug(
            QStringLiteral("Failed to delete conversation %1 from history: %2")
                .arg(conversationId, describe(std::current_exception())));
    }
}

} // namespace tavrolo::agent_chat
