#pragma once

#include <QtGlobal>

#include <chrono>

namespace tavrolo::agent_llm {

/// How far one streamed answer may go: a server that trickles or floods it ends it here.
struct AnswerLimits
{
    /// The longest a whole answer may take, however steadily its bytes arrive.
    std::chrono::milliseconds timeLimit{std::chrono::minutes(10)};
    /// The most text an answer may hold (its words, reasoning and tool arguments, in UTF-8).
    qint64 maxTextBytes = qint64{16} << 20;
};

} // namespace tavrolo::agent_llm
