#pragma once

#include "features/agent_chat/chat_message.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tavrolo::agent_chat {

// The embeds an assistant answer may hold in its Markdown, and the cut of an answer into
// Markdown blocks and embeds. Pure text work: the views are made by the message view.

/// "@@widget[id]", optionally followed by one JSON object.
struct WidgetEmbedMatch
{
    QString widgetId{};
    std::optional<QString> json{};
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const WidgetEmbedMatch &) const = default;
};

/// "@@question[text]", optionally followed by one JSON object with "display" and "prompt".
struct QuestionPromptMatch
{
    QString promptId{};
    QString questionText{};
    std::optional<QString> json{};
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const QuestionPromptMatch &) const = default;
};

/// "@@training_session[ref]", "@@sleep[ref]" or "@@activity[ref]", or with "|integration".
struct AgentEntityEmbedMatch
{
    AgentEntityEmbedType type = AgentEntityEmbedType::trainingSession;
    QString reference{};
    std::optional<QString> integration{};
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const AgentEntityEmbedMatch &) const = default;
};

/// A run of Markdown between embeds, trimmed (untrimmed when the text holds no embed).
struct MarkdownPiece
{
    QString text;
    bool operator==(const MarkdownPiece &) const = default;
};

using EmbedPiece =
    std::variant<MarkdownPiece, WidgetEmbedMatch, QuestionPromptMatch, AgentEntityEmbedMatch>;

/// The index after the JSON object that opens at start, or start itself when none does (no
/// "{" there, or the text ends before the object closes). Braces inside strings do not count.
[[nodiscard]] qsizetype findJsonEnd(const QString &text, qsizetype start);

[[nodiscard]] bool containsWidgetSyntax(const QString &text);
[[nodiscard]] bool containsQuestionPromptSyntax(const QString &text);
[[nodiscard]] bool containsEntityEmbedSyntax(const QString &text);
/// Any of the three above.
[[nodiscard]] bool containsEmbeddedSyntax(const QString &text);

/// Widget embeds in text order; surplus "}" straight after an embed's JSON belong to it.
[[nodiscard]] std::vector<WidgetEmbedMatch> findWidgetMatches(const QString &text);
/// Question embeds in text order; brackets holding only blanks make no embed.
[[nodiscard]] std::vector<QuestionPromptMatch> findQuestionPromptMatches(const QString &text);
/// Entity embeds in text order; an empty reference makes no embed.
[[nodiscard]] std::vector<AgentEntityEmbedMatch> findEntityMatches(const QString &text);

/// The answer cut into Markdown blocks and embeds, in text order. Hidden widget embeds leave
/// no piece and their characters (JSON included) are dropped.
[[nodiscard]] std::vector<EmbedPiece> cutEmbeddedContent(const QString &text,
                                                         bool hideWidgetEmbeds = false);

/// What a question embed shows and what a tap puts into the composer.
struct QuestionPromptTexts
{
    QString display{};
    QString prompt{};
    /// Why the JSON after the question could not be read whole, when it could not.
    std::optional<QString> jsonProblem{};
    bool operator==(const QuestionPromptTexts &) const = default;
};

/// The bracket text for both, replaced by the JSON's "display" and "prompt" texts where given.
[[nodiscard]] QuestionPromptTexts readQuestionPromptTexts(const QuestionPromptMatch &match);

} // namespace tavrolo::agent_chat
