#pragma once

#include <QString>

namespace tavrolo::agent_chat {

/// The text without its "//" line and "/*" block comments; texts inside double quotes are kept
/// whole, and a block comment keeps its line feeds so line numbers stay. For JSON written by a
/// language model.
[[nodiscard]] QString stripJsonComments(const QString &text);

/// The history lists' date-only form of a date-time pattern: every " HH:mm" and " H:mm" part
/// removed and the ends trimmed. Not the common date-only rule, which differs.
[[nodiscard]] QString chatDateOnlyFormat(const QString &pattern);

} // namespace tavrolo::agent_chat
