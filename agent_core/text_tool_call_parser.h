#pragma once

#include "agent_core/agent_seams.h"
#include "agent_core/llm_messages.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::agent_core {

/// Tool calls that small models write into their reply text instead of the provider's tool
/// channel: Qwen XML, Hermes, Gemma and LFM2 blocks, or bare JSON. Only calls of allowed names
/// are produced, with the ids "call_text_0", "call_text_1", ... in the order found.
class TextToolCallParser
{
public:
    [[nodiscard]] static std::vector<LLMToolCall>
    tryParse(const QString &text, const QStringList &allowedNames, bool allowBareJson = true);

    /// The text without tool-call blocks, an unclosed block's tail or stray tags, trimmed.
    [[nodiscard]] static QString stripToolCallMarkup(const QString &text);

    /// Whether the text looks like an attempted tool call (a tag, or a quoted "name" or
    /// "arguments" key).
    [[nodiscard]] static bool containsToolLikeMarkup(const QString &text);
};

/// Model output shortened for a log line: at most 12,000 characters, then how many were cut.
[[nodiscard]] QString modelOutputForDiagnostics(const QString &text);

/// The loop's text-recovery seam over TextToolCallParser.
class TextToolCallParserSeam final : public TextToolCallRecovery
{
public:
    std::vector<LLMToolCall> tryParse(const QString &text, const QStringList &toolNames) override;
    QString stripToolCallMarkup(const QString &text) override;
    bool containsToolLikeMarkup(const QString &text) override;
};

} // namespace tavrolo::agent_core
