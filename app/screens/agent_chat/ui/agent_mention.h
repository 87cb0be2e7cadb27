#pragma once

#include "features/agent_chat/agent_attachment.h"
#include "features/agent_chat/chat_message.h"
#include "features/search/models/search_models.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The composer's "@" mentions as pure functions of (text, caret): the grammar, the suggestion
// rules, the text edits of a choice and the book-keeping that ties tokens to attachments.
namespace tavrolo::agent_chat {

/// One mentionable domain: what is typed, what the list shows, where it is searched and the
/// kind of attachment its items become.
struct MentionDomainRow
{
    AgentMentionDomain domain;
    QString keyword;
    QString label;
    global_search::SearchDomain searchDomain;
    AgentAttachmentType attachmentType;
};

/// The six domains in the order the suggestion list shows them.
[[nodiscard]] const std::vector<MentionDomainRow> &mentionDomainRows();
[[nodiscard]] const MentionDomainRow &mentionDomainRow(AgentMentionDomain domain);

/// What a chat passes to its composer to turn mentions on.
struct AgentMentionConfig
{
    bool enabled = true;
    std::vector<AgentMentionDomain> domains{AgentMentionDomain::training,
                                            AgentMentionDomain::sleep,
                                            AgentMentionDomain::activity,
                                            AgentMentionDomain::widget,
                                            AgentMentionDomain::template_,
                                            AgentMentionDomain::plannedSession};
    int limit = 8;
};

struct AgentMentionParseResult
{
    int mentionStart = 0;
    int cursorOffset = 0;
    /// Lower-cased.
    QString domainQuery{};
    /// As typed; empty in domain mode.
    QString itemQuery{};
    AgentMentionMode mode = AgentMentionMode::domain;

    bool operator==(const AgentMentionParseResult &) const = default;
};

/// The mention being typed before the caret; a negative caret means the end of the text.
[[nodiscard]] std::optional<AgentMentionParseResult> parseMentionContext(int cursorOffset,
                                                                         const QString &text);

/// "domain" or "item", then ":" domainQuery ":" itemQuery: equal keys need no new load.
[[nodiscard]] QString buildMentionOptionsKey(const AgentMentionParseResult &parse);

/// The configured domains whose keyword starts with the query, in the table's order.
[[nodiscard]] std::vector<MentionDomainRow> domainSuggestions(const AgentMentionConfig &config,
                                                              const QString &domainQuery);

/// The configured domain whose keyword is exactly the query.
[[nodiscard]] std::optional<MentionDomainRow> itemSearchDomain(const AgentMentionConfig &config,
                                                               const QString &domainQuery);

/// A domain suggestion as the list shows it: "@" keyword "/" over the label.
[[nodiscard]] global_search::SearchResult domainSuggestionResult(const MentionDomainRow &row);
[[nodiscard]] bool isDomainSuggestion(const global_search::SearchResult &result);

/// The attachment kind a token's domain text stands for; training for any other text.
[[nodiscard]] AgentAttachmentType attachmentTypeForMentionDomain(const QString &domain);

/// One "@domain/id" in the text.
struct MentionToken
{
    QString text{};
    int start = 0;
    int end = 0;
    QString domain{};
    QString id{};
    std::optional<global_search::SearchResult> data{};

    /// The chip's label: the chosen item's display string, else the domain text.
    [[nodiscard]] QString label() const;
};

/// "@" domain "/" id: the key chosen items are registered under.
[[nodiscard]] QString mentionKey(const QString &domain, const QString &id);

/// The items chosen in one composer, by mention key; they stay drawn as chips until their
/// attachment chip is removed.
class RegisteredMentions final
{
public:
    void registerTokenData(const QString &domain,
                           const QString &id,
                           const global_search::SearchResult &data);
    void removeTokenFromCache(const QString &domain, const QString &id);
    [[nodiscard]] const global_search::SearchResult *find(const QString &key) const;

private:
    std::vector<std::pair<QString, global_search::SearchResult>> m_entries;
};

/// Every match of the mention pattern, left to right, with its registered item when there is one.
[[nodiscard]] std::vector<MentionToken> getMentionTokens(const QString &text,
                                                         const RegisteredMentions &registered);

/// A text and where its caret goes.
struct MentionEdit
{
    QString text{};
    int caret = 0;

    bool operator==(const MentionEdit &) const = default;
};

/// Completes the typed domain to "@" keyword "/", caret after the slash.
[[nodiscard]] MentionEdit completeMentionDomain(const QString &text,
                                                const AgentMentionParseResult &parse,
                                                const QString &keyword);
/// Puts "@" domainQuery "/" id in place of the typed mention, caret after the token.
[[nodiscard]] MentionEdit
insertMentionToken(const QString &text, const AgentMentionParseResult &parse, const QString &id);
/// Cuts the token out when its recorded range still lies within the text, caret at its start.
[[nodiscard]] std::optional<MentionEdit> cutMentionToken(const QString &text,
                                                         const MentionToken &token);

/// The tokens inserted by choosing items, by attachment id, in the order they were chosen.
class MentionTokenBook final
{
public:
    /// Replaces an earlier token of the same attachment.
    void insert(const QString &attachmentId, MentionToken token);
    [[nodiscard]] const MentionToken *find(const QString &attachmentId) const;
    void remove(const QString &attachmentId);

    void clear() { m_entries.clear(); }

    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }

    /// Drops every token the text no longer holds at its recorded range and answers their
    /// attachment ids: an edit that moves or changes a token ends its attachment.
    [[nodiscard]] std::vector<QString> takeBrokenTokens(const QString &text);

private:
    std::vector<std::pair<QString, MentionToken>> m_entries;
};

} // namespace tavrolo::agent_chat
