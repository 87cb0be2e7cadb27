/*
 * Finds embeds in assistant text and cuts the text around them. Each finder runs its own pattern
 * over the full text and records half-open start and end positions; the widget and question
 * finders also take in a JSON object that follows the brackets, measured by findJsonEnd.
 * cutEmbeddedContent merges the three result lists by position and fills the gaps with Markdown
 * pieces. readQuestionPromptTexts is a separate later step that parses the JSON a question match
 * carries.
 */
#include "features/agent_chat/embed_cutter.h"

#include "common/capped_json_parse.h"
#include "features/agent_chat/chat_text_utils.h"
#include "logging/log_manager.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

namespace tavrolo::agent_chat {

namespace {

const QRegularExpression &widgetPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(@@widget\[([^\]]+)\])"));
    return pattern;
}

// Accepts the same text as widgetPattern but captures nothing, as it only answers yes or no; a
// change to one pattern has to be made in the other too.
const QRegularExpression &widgetDetectionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(@@widget\[[^\]]+\])"));
    return pattern;
}

const QRegularExpression &questionPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(@@question\[([^\]]+)\])"));
    return pattern;
}

// Line breaks are excluded here, so an entity's brackets must close on the line they open on;
// widget and question brackets may span lines.
const QRegularExpression &entityPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(@@(training_session|sleep|activity)\[([^\]\r\n]+)\])"));
    return pattern;
}

// The words must stay the same as the alternatives in entityPattern: a word added only there would
// fall through to trainingSession in entityKindOf.
constexpr std::array<std::pair<std::u16string_view, AgentEntityEmbedType>, 3> entityKinds{{
    {u"training_session", AgentEntityEmbedType::trainingSession},
    {u"sleep", AgentEntityEmbedType::sleep},
    {u"activity", AgentEntityEmbedType::activity},
}};

AgentEntityEmbedType entityKindOf(QStringView word)
{
    for (const auto &[name, type] : entityKinds) {
        if (word == name)
            return type;
    }
    return AgentEntityEmbedType::trainingSession; // the pattern admits only the three words
}

qsizetype skipWhitespace(const QString &text, qsizetype at)
{
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

// The JSON object straight after an embed's brackets (blanks between allowed): its end, or
// none when no complete object opens there.
std::optional<qsizetype> jsonObjectEnd(const QString &text, qsizetype at)
{
    if (at >= text.size() || text.at(at) != u'{')
        return std::nullopt;
    // findJsonEnd reports failure by returning its own start, so an end that has not moved past
    // the brace means no complete object.
    const qsizetype end = findJsonEnd(text, at);
    if (end <= at)
        return std::nullopt;
    return end;
}

// Joins the pieces with the separator they were split at, so only the first "|" divides: "42|x|y"
// gives the reference "42" and the integration "x|y".
QString piecesAfterFirst(const QStringList &pieces)
{
    return pieces.mid(1).join(u'|').trimmed();
}

qsizetype startOf(const EmbedPiece &piece)
{
    // MarkdownPiece has no position, so it needs its own compile-time branch; cutEmbeddedContent
    // calls this and endOf on embeds only.
    return std::visit(
        [](const auto &match) -> qsizetype {
            if constexpr (std::is_same_v<std::decay_t<decltype(match)>, MarkdownPiece>)
                return 0;
            else
                return match.start;
        },
        piece);
}

qsizetype endOf(const EmbedPiece &piece)
{
    return std::visit(
        [](const auto &match) -> qsizetype {
            if constexpr (std::is_same_v<std::decay_t<decltype(match)>, MarkdownPiece>)
                return 0;
            else
                return match.end;
        },
        piece);
}

// Blank gaps, such as the space between two neighbouring embeds, produce no piece.
void addMarkdown(std::vector<EmbedPiece> &pieces, QStringView text)
{
    const QString trimmed = text.trimmed().toString();
    if (!trimmed.isEmpty())
        pieces.emplace_back(MarkdownPiece{trimmed});
}

} // namespace

// Tracks brace depth outside strings. In {"a":"}"} the brace at index 6 is inside a string and is
// ignored, and the one at index 8 closes the object, so a start of 0 gives 9.
qsizetype findJsonEnd(const QString &text, qsizetype start)
{
    if (start < 0 || start >= text.size() || text.at(start) != u'{')
        return start;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (escaped) {
            escaped = false;
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == u'"') {
            inString = !inString;
        } else if (!inString && c == u'{') {
            ++depth;
        } else if (!inString && c == u'}') {
            // The opening brace at start has already raised the depth to 1, so a closing brace met
            // at depth 1 is its partner.
            if (depth == 1)
                return i + 1;
            --depth;
        }
    }
    return start;
}

bool containsWidgetSyntax(const QString &text)
{
    return widgetDetectionPattern().match(text).hasMatch();
}

// Looks at the syntax only: "@@question[ ]" counts here, although findQuestionPromptMatches makes
// no match of it. The same holds for an entity embed with a blank reference.
bool containsQuestionPromptSyntax(const QString &text)
{
    return questionPattern().match(text).hasMatch();
}

bool containsEntityEmbedSyntax(const QString &text)
{
    return entityPattern().match(text).hasMatch();
}

bool containsEmbeddedSyntax(const QString &text)
{
    return containsWidgetSyntax(text) || containsQuestionPromptSyntax(text)
           || containsEntityEmbedSyntax(text);
}

std::vector<WidgetEmbedMatch> findWidgetMatches(const QString &text)
{
    std::vector<WidgetEmbedMatch> matches;
    for (auto it = widgetPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        WidgetEmbedMatch match{.widgetId = found.captured(1).trimmed(),
                               .start = found.capturedStart()};
        const qsizetype afterBlanks = skipWhitespace(text, found.capturedEnd());
        if (const auto jsonEnd = jsonObjectEnd(text, afterBlanks)) {
            match.json = text.mid(afterBlanks, *jsonEnd - afterBlanks);
            qsizetype end = *jsonEnd;
            // With @@widget[a]{"x":1}} the JSON covers 11 to 18 and the extra brace moves the end
            // to 19. The brace stays out of json but does not show up as Markdown either.
            while (end < text.size() && text.at(end) == u'}')
                ++end;
            match.end = end;
        } else {
            // Blanks after the brackets belong to the embed even when no JSON follows:
            // "@@widget[a]", two spaces and "hi" give an end of 13, not 11.
            match.end = afterBlanks;
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

std::vector<QuestionPromptMatch> findQuestionPromptMatches(const QString &text)
{
    std::vector<QuestionPromptMatch> matches;
    for (auto it = questionPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const QString question = found.captured(1).trimmed();
        // A skipped match leaves its characters in the text, so cutEmbeddedContent treats them as
        // Markdown.
        if (question.isEmpty()) {
            logging::getLogger().warning(
                QStringLiteral("Found empty question text in match, skipping"));
            continue;
        }
        QuestionPromptMatch match{.questionText = question, .start = found.capturedStart()};
        const qsizetype afterBlanks = skipWhitespace(text, found.capturedEnd());
        if (const auto jsonEnd = jsonObjectEnd(text, afterBlanks)) {
            match.json = text.mid(afterBlanks, *jsonEnd - afterBlanks);
            match.end = *jsonEnd;
        } else {
            match.end = afterBlanks;
        }
        // The id is built from the span, so "@@question[Why?]" alone in a text gives
        // "question_0_16". It is distinct within one text, but equal spans in different texts give
        // equal ids.
        match.promptId = QStringLiteral("question_%1_%2").arg(match.start).arg(match.end);
        matches.push_back(std::move(match));
    }
    return matches;
}

std::vector<AgentEntityEmbedMatch> findEntityMatches(const QString &text)
{
    std::vector<AgentEntityEmbedMatch> matches;
    for (auto it = entityPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const QStringList pieces = found.captured(2).split(u'|');
        AgentEntityEmbedMatch match{.type = entityKindOf(found.capturedView(1)),
                                    .reference = pieces.front().trimmed(),
                                    .start = found.capturedStart(),
                                    .end = found.capturedEnd()};
        // Reached for brackets such as "[|x]", where nothing but blanks stands before the first
        // "|".
        if (match.reference.isEmpty())
            continue;
        if (pieces.size() > 1) {
            if (QString integration = piecesAfterFirst(pieces); !integration.isEmpty())
                match.integration = std::move(integration);
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

std::vector<EmbedPiece> cutEmbeddedContent(const QString &text, bool hideWidgetEmbeds)
{
    std::vector<EmbedPiece> embeds;
    for (auto &match : findWidgetMatches(text))
        embeds.emplace_back(std::move(match));
    for (auto &match : findQuestionPromptMatches(text))
        embeds.emplace_back(std::move(match));
    for (auto &match : findEntityMatches(text))
        embeds.emplace_back(std::move(match));
    // This path returns one piece even for an empty text. With embeds present the result can be
    // empty, as when a hidden widget is all the text holds.
    if (embeds.empty())
        return {MarkdownPiece{text}};
    // The list holds all widgets, then questions, then entities; the cursor walk below needs them
    // by start position.
    std::ranges::stable_sort(embeds, {}, startOf);

    std::vector<EmbedPiece> pieces;
    qsizetype cursor = 0;
    for (auto &embed : embeds) {
        const qsizetype start = startOf(embed);
        const qsizetype end = endOf(embed);
        // An embed inside another's span (an entity written in a widget's JSON) is the
        // outer embed's text, not an embed of its own.
        if (start < cursor)
            continue;
        // For "Hi @@sleep[7] ok" the embed spans 3 to 13, which gives the pieces "Hi", the embed
        // and "ok".
        addMarkdown(pieces, QStringView(text).mid(cursor, start - cursor));
        if (!(hideWidgetEmbeds && std::holds_alternative<WidgetEmbedMatch>(embed)))
            pieces.push_back(std::move(embed));
        // Moves on for hidden widgets too, which is what drops their text; the Markdown before and
        // after one stays as two separate pieces.
        cursor = end;
    }
    if (cursor < text.size())
        addMarkdown(pieces, QStringView(text).mid(cursor));
    return pieces;
}

QuestionPromptTexts readQuestionPromptTexts(const QuestionPromptMatch &match)
{
    QuestionPromptTexts texts{.display = match.questionText, .prompt = match.questionText};
    if (!match.json || match.json->isEmpty())
        return texts;
    // Returns a copy of the texts as they stand at the failure, so the caller still has something
    // to show along with the problem.
    const auto fail = [&texts](const QString &why) {
        logging::getLogger().warning(QStringLiteral("Failed to parse question prompt JSON: ")
                                     + why);
        texts.jsonProblem = why;
        return texts;
    };
    const auto decoded = common::parseCappedJson(stripJsonComments(*match.json).toStdString());
    if (!decoded)
        return fail(QString::fromStdString(decoded.error()));
    const auto &object = decoded.value();
    if (!object.is_object())
        return fail(QStringLiteral("the question's JSON is not an object"));
    // Display is read before prompt, and a missing key keeps the bracket text. With
    // {"display":"A","prompt":5} the display becomes "A", the prompt stays the question text and
    // jsonProblem is set.
    for (auto [key, target] :
         {std::pair{"display", &texts.display}, std::pair{"prompt", &texts.prompt}}) {
        const auto found = object.find(key);
        if (found == object.end())
            continue;
        if (!found->is_string())
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
        *target = QString::fromStdString(found->get<std::string>());
    }
    return texts;
}

} // namespace tavrolo::agent_chat
