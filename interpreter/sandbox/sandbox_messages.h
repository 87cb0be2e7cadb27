#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tavrolo::sandbox {

// The sandbox process and the application speak line-delimited JSON objects: the application
// writes the start message and tool replies to the program's input; the program writes its
// messages ("log", "visualization", "tool", then one of "compile_error", "runtime_error" or
// "done") to its output and exits after the last.

/// A line longer than this, either way, ends the run.
inline constexpr std::size_t maxMessageLineBytes = std::size_t(32) * 1024 * 1024;

/// Deeper values end the run too: the interpreter's own conversions stop at 256 levels.
inline constexpr int maxMessageDepth = 300;

/// The name of the program, built beside the application's own.
inline constexpr const char *programName = "tavrolo-sandbox";

/// One object as one line, with its line break; text that is not UTF-8 is replaced.
[[nodiscard]] std::string messageLine(const nlohmann::ordered_json &message);

/// The object of one line, or none when the line is not a JSON object.
[[nodiscard]] std::optional<nlohmann::ordered_json> parseMessageLine(std::string_view line);

/// {"source", "parentPid", "wallClockLimitMs"}: the program; the process that starts the sandbox
/// (a sandbox whose parent is another one, because that one has ended, ends at once); and how
/// long after its start the sandbox ends itself, whatever the program does.
[[nodiscard]] nlohmann::ordered_json startMessage(const QString &source,
                                                  std::int64_t parentPid,
                                                  std::chrono::milliseconds wallClockLimit);

/// {"type": "tool_reply", "id", "success": true, "result"} as one line, as `messageLine` writes
/// it; the result is written in place, not copied (replies of several MiB cross here).
[[nodiscard]] std::string toolReplySuccessLine(std::int64_t id,
                                               const nlohmann::ordered_json &result);

/// {"type": "tool_reply", "id", "success": false, "error"}
[[nodiscard]] nlohmann::ordered_json toolReplyFailure(std::int64_t id, const QString &error);

/// The text under `key`, or an empty text when it is missing or not a text.
[[nodiscard]] QString textField(const nlohmann::ordered_json &message, const char *key);

} // namespace tavrolo::sandbox
