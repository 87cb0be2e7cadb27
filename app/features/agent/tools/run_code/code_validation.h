#pragma once

#include <QString>

#include <optional>

namespace tavrolo::agent_tools {

/// Why a model-written program is refused before it runs.
struct ValidationError
{
    QString message;

    /// "Import "<entry>" is not allowed in sandboxed code execution"
    [[nodiscard]] static ValidationError blockedImport(const QString &entry);
    /// "Type "<entry>" is not allowed in sandboxed code execution"
    [[nodiscard]] static ValidationError blockedType(const QString &entry);
};

/// The first check of a model-written program: blocked imports and names of file, process and
/// network types. Only a first check: the sandbox process is the boundary.
struct CodeValidation
{
    /// The refusal of the first blocked import or type found, or none.
    [[nodiscard]] static std::optional<ValidationError> validateCode(const QString &code);
    /// The code with comments dropped and string literals blanked, line breaks kept.
    [[nodiscard]] static QString stripStringsAndComments(const QString &code);
    /// The text with a hint added when it reports syntax the interpreter does not support.
    [[nodiscard]] static QString enhanceCompileError(const QString &text);
};

} // namespace tavrolo::agent_tools
