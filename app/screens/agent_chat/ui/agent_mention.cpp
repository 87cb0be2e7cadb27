/*
 * Finds the "@domain/item" mention being typed at the caret and turns a chosen suggestion into a
 * text edit. parseMentionContext yields the range and the queries; the suggestion functions match
 * the domain part against one static table, and the edit functions replace exactly the parsed
 * range. A parse is therefore only valid for the text it was made from. Two small linear stores
 * hold state across edits: RegisteredMentions keeps item data by mention key, and MentionTokenBook
 * keeps token ranges by attachment id.
 */
#include "screens/agent_chat/ui/agent_mention.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::agent_chat {

namespace {

using global_search::SearchDomain;
using global_search::SearchResult;

// Marks a list entry as a domain rather than an item. Item ids must not begin with it, because
// isDomainSuggestion looks at nothing else.
const QString domainIdPrefix = QStringLiteral("domain:");

bool containsWhiteSpace(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Replaces the typed part from the "@" up to the caret and keeps what follows the caret. With "hi
// @sl there", mentionStart 3 and cursorOffset 6, splicing in "@sleep/" gives "hi @sleep/ there".
QString
spliceMention(const QString &text, const AgentMentionParseResult &parse, const QString &with)
{
    return text.left(parse.mentionStart) + with + text.mid(parse.cursorOffset);
}

} // namespace

// Keywords must stay lower-case, since queries arrive lower-cased and are compared
// case-sensitively. They must also fit the domain part of the pattern in getMentionTokens:
// letters, digits and underscore.
const std::vector<MentionDomainRow> &mentionDomainRows()
{
    static const std::vector<MentionDomainRow> rows{
        {AgentMentionDomain::training,
         QStringLiteral("training"),
         QStringLiteral("Training"),
         SearchDomain::training,
         AgentAttachmentType::trainingSession},
        {AgentMentionDomain::sleep,
         QStringLiteral("sleep"),
         QStringLiteral("Sleep"),
         SearchDomain::sleep,
         AgentAttachmentType::sleepData},
        {AgentMentionDomain::activity,
         QStringLiteral("activity"),
         QStringLiteral("Activity"),
         SearchDomain::activity,
         AgentAttachmentType::dailyActivity},
        {AgentMentionDomain::widget,
         QStringLiteral("widget"),
         QStringLiteral("Widget"),
         SearchDomain::widget,
         AgentAttachmentType::widget},
        {AgentMentionDomain::template_,
         QStringLiteral("template"),
         QStringLiteral("Template"),
         SearchDomain::template_,
         AgentAttachmentType::trainingSessionTemplate},
        {AgentMentionDomain::plannedSession,
         QStringLiteral("planned"),
         QStringLiteral("Planned"),
         SearchDomain::plannedSession,
         AgentAttachmentType::plannedTrainingSession},
    };
    return rows;
}

// Uses the enumerator's value as the index with no range check, so the table must list the domains
// in enumerator order, starting at zero.
const MentionDomainRow &mentionDomainRow(AgentMentionDomain domain)
{
    return mentionDomainRows()[static_cast<std::size_t>(domain)];
}

// For "hi @Sleep/ab" with the caret at 12, the "@" is at 3 and the query is "Sleep/ab", which
// gives item mode with domainQuery "sleep" and itemQuery "ab". Text after the caret is never
// looked at.
std::optional<AgentMentionParseResult> parseMentionContext(int cursorOffset, const QString &text)
{
    // Clamped to the text's length, so a caret beyond the end acts like one at the end.
    const int caret =
        cursorOffset < 0 ? int(text.size()) : std::min(cursorOffset, int(text.size()));
    const QStringView before = QStringView(text).left(caret);
    // Only the "@" nearest the caret counts. If it fails the checks below, an earlier one is not
    // tried.
    const int at = int(before.lastIndexOf(u'@'));
    if (at < 0)
        return std::nullopt;
    // An "@" inside a word never starts a mention.
    if (at > 0 && !before[at - 1].isSpace())
        return std::nullopt;
    const QStringView query = before.mid(at + 1);
    // Any space or line break between the "@" and the caret ends the mention, which is how
    // ordinary typing leaves mention mode.
    if (containsWhiteSpace(query))
        return std::nullopt;
    AgentMentionParseResult parse{.mentionStart = at, .cursorOffset = caret};
    const int slash = int(query.indexOf(u'/'));
    // Without a slash the mode keeps its default, domain. A lone "@" passes with an empty
    // domainQuery, and domainSuggestions then offers every configured domain.
    if (slash < 0) {
        parse.domainQuery = query.toString().toLower();
        return parse;
    }
    // Only the first slash separates the two parts; later ones stay in itemQuery. "@/" has no
    // domain to search and is refused.
    parse.domainQuery = query.left(slash).toString().toLower();
    if (parse.domainQuery.isEmpty())
        return std::nullopt;
    parse.itemQuery = query.mid(slash + 1).toString();
    parse.mode = AgentMentionMode::item;
    return parse;
}

// "@sl" gives "domain:sl:" and "@Sleep/ab" gives "item:sleep:ab". The positions are left out, so
// moving the same mention within the text keeps its key.
QString buildMentionOptionsKey(const AgentMentionParseResult &parse)
{
    const QString mode =
        parse.mode == AgentMentionMode::domain ? QStringLiteral("domain") : QStringLiteral("item");
    return mode + u':' + parse.domainQuery + u':' + parse.itemQuery;
}

std::vector<MentionDomainRow> domainSuggestions(const AgentMentionConfig &config,
                                                const QString &domainQuery)
{
    std::vector<MentionDomainRow> rows;
    for (const MentionDomainRow &row : mentionDomainRows()) {
        const bool configured = std::find(config.domains.begin(), config.domains.end(), row.domain)
                                != config.domains.end();
        if (configured && row.keyword.startsWith(domainQuery))
            rows.push_back(row);
    }
    return rows;
}

// A prefix is not enough here: "slee" still gets a suggestion but has no domain to search. The row
// is returned by value because the list it comes from is temporary.
std::optional<MentionDomainRow> itemSearchDomain(const AgentMentionConfig &config,
                                                 const QString &domainQuery)
{
    for (const MentionDomainRow &row : domainSuggestions(config, domainQuery)) {
        if (row.keyword == domainQuery)
            return row;
    }
    return std::nullopt;
}

SearchResult domainSuggestionResult(const MentionDomainRow &row)
{
    SearchResult result;
    result.id = domainIdPrefix + row.keyword;
    result.domain = row.searchDomain;
    result.displayName = u'@' + row.keyword + u'/';
    result.previewText = row.label;
    return result;
}

bool isDomainSuggestion(const SearchResult &result)
{
    return result.id.startsWith(domainIdPrefix);
}

// The comparison is case-sensitive, so the domain text has to be spelled like the keyword.
AgentAttachmentType attachmentTypeForMentionDomain(const QString &domain)
{
    for (const MentionDomainRow &row : mentionDomainRows()) {
        if (row.keyword == domain)
            return row.attachmentType;
    }
    return AgentAttachmentType::trainingSession;
}

QString MentionToken::label() const
{
    return data ? data->toDisplayString() : domain;
}

QString mentionKey(const QString &domain, const QString &id)
{
    return u'@' + domain + u'/' + id;
}

// A second choice of the same item overwrites the stored data in place, so each key has at most
// one entry.
void RegisteredMentions::registerTokenData(const QString &domain,
                                           const QString &id,
                                           const SearchResult &data)
{
    const QString key = mentionKey(domain, id);
    for (auto &[entryKey, entry] : m_entries) {
        if (entryKey == key) {
            entry = data;
            return;
        }
    }
    m_entries.emplace_back(key, data);
}

void RegisteredMentions::removeTokenFromCache(const QString &domain, const QString &id)
{
    const QString key = mentionKey(domain, id);
    std::erase_if(m_entries, [&key](const auto &entry) { return entry.first == key; });
}

// The pointer refers into the vector. Use or copy it before the next register or remove call,
// which can move or destroy the entry.
const SearchResult *RegisteredMentions::find(const QString &key) const
{
    for (const auto &[entryKey, entry] : m_entries) {
        if (entryKey == key)
            return &entry;
    }
    return nullptr;
}

// Looks tokens up by their exact text, so an item is found only if mentionKey built the same
// string, case included. For "@sleep/a-1." the token is "@sleep/a-1" with range 0 to 10; the full
// stop is outside the id's characters and ends the match.
std::vector<MentionToken> getMentionTokens(const QString &text,
                                           const RegisteredMentions &registered)
{
    static const QRegularExpression pattern(QStringLiteral("@([a-zA-Z0-9_]+)/([a-zA-Z0-9_-]+)"));
    std::vector<MentionToken> tokens;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        MentionToken token{.text = match.captured(0),
                           .start = int(match.capturedStart(0)),
                           .end = int(match.capturedEnd(0)),
                           .domain = match.captured(1),
                           .id = match.captured(2)};
        // The data is copied into the token, so the token stays valid after the registry changes.
        if (const SearchResult *data = registered.find(token.text))
            token.data = *data;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Because the inserted text ends in a slash with the caret behind it, parsing the result gives
// item mode with an empty itemQuery.
MentionEdit completeMentionDomain(const QString &text,
                                  const AgentMentionParseResult &parse,
                                  const QString &keyword)
{
    const QString inserted = u'@' + keyword + u'/';
    return {spliceMention(text, parse, inserted), parse.mentionStart + int(inserted.size())};
}

// Takes the domain from the parse, not from a table row, so domainQuery should already be a full
// keyword, as itemSearchDomain requires. "@sleep/a" with id "42" becomes "@sleep/42" with the
// caret at 9.
MentionEdit
insertMentionToken(const QString &text, const AgentMentionParseResult &parse, const QString &id)
{
    const QString token = mentionKey(parse.domainQuery, id);
    return {spliceMention(text, parse, token), parse.mentionStart + int(token.size())};
}

// Checks only that the range fits, not that the token's text is still there. Cutting 4 to 13 from
// "see @sleep/42 now" leaves both surrounding spaces and puts the caret at 4.
std::optional<MentionEdit> cutMentionToken(const QString &text, const MentionToken &token)
{
    if (token.start < 0 || token.end < token.start || token.end > text.size())
        return std::nullopt;
    return MentionEdit{text.left(token.start) + text.mid(token.end), token.start};
}

// Replacing keeps the entry's place in the order; only a new attachment id is appended.
void MentionTokenBook::insert(const QString &attachmentId, MentionToken token)
{
    for (auto &[id, entry] : m_entries) {
        if (id == attachmentId) {
            entry = std::move(token);
            return;
        }
    }
    m_entries.emplace_back(attachmentId, std::move(token));
}

// The pointer is valid only until the book is next changed.
const MentionToken *MentionTokenBook::find(const QString &attachmentId) const
{
    for (const auto &[id, entry] : m_entries) {
        if (id == attachmentId)
            return &entry;
    }
    return nullptr;
}

void MentionTokenBook::remove(const QString &attachmentId)
{
    std::erase_if(m_entries,
                  [&attachmentId](const auto &entry) { return entry.first == attachmentId; });
}

std::vector<QString> MentionTokenBook::takeBrokenTokens(const QString &text)
{
    // The recorded range is checked, not a search for the token: a token that moved counts as
    // gone, so its attachment never outlives the place the user chose it at.
    const auto intact = [&text](const MentionToken &token) {
        // The bounds come first so that the comparison reads a range lying within the text. Typing
        // one character before a token recorded at 4 to 13 shifts it to 5, the texts differ and
        // the token is broken.
        return token.start >= 0 && token.end >= token.start && token.end <= text.size()
               && QStringView(text).mid(token.start, token.end - token.start) == token.text;
    };
    // Ids are copied out first and removed afterwards, because erasing from m_entries inside the
    // loop over it would invalidate the iteration.
    std::vector<QString> broken;
    for (const auto &[id, token] : m_entries) {
        if (!intact(token))
            broken.push_back(id);
    }
    for (const QString &id : broken)
        remove(id);
    return broken;
}

} // namespace tavrolo::agent_chat
