#pragma once

#include <QString>

namespace tavrolo::custom_scripting {

/// How a run calls the script and what it does with the value: a session script's value that is
/// not a map becomes {"result": value}; a date script's value is passed on as it is.
enum class ScriptMode { Session, Date };

/// "package:custom_script/main.dart": the library every run's program is.
[[nodiscard]] QString scriptLibraryUri();

/// The function a run calls: the script's name and "_with_logs".
[[nodiscard]] QString scriptEntryName(const QString &scriptName);

/// The program of one run: the logger prelude, the data-tool wrappers, a blank line, the source
/// unchanged, a blank line and the entry `<name>_with_logs(logCallback, toolCallback, data)`.
/// The name must be a function name (the caller checks it).
[[nodiscard]] QString
scriptProgramText(const QString &scriptName, const QString &source, ScriptMode mode);

/// The program text of a run and where the script's own source stands in it, so that a
/// position the interpreter names can be told in the script's own lines.
struct ScriptProgram
{
    QString text;
    /// The program's line (from 1) of the source's first line.
    int sourceFirstLine = 1;
    /// The source's lines (1 for an empty source).
    int sourceLines = 1;
};

[[nodiscard]] ScriptProgram
scriptProgram(const QString &scriptName, const QString &source, ScriptMode mode);

} // namespace tavrolo::custom_scripting
