/*
 * Decides which script names can be stored, repaired or run. Storing follows the shared URL-safe
 * rule, while a new name must also work as a function name, so "my-run" and "7day" can be stored
 * but not newly given.
 */
#include "features/custom_scripting/script_name_rule.h"

#include "common/name_validation.h"
#include "interpreter/reserved_words.h"

namespace tavrolo::custom_scripting {

namespace {

// Stricter than the interpreter's own check, which also takes "$": the URL-safe rule before it
// has already refused that.
bool isFunctionName(QStringView name)
{
    if (name.isEmpty() || name.front().isDigit() || name.contains(u'-')) {
        return false;
    }
    return interpreter::isIdentifier(name);
}

} // namespace

QString ScriptNameRule::label()
{
    return QStringLiteral("Script name");
}

bool ScriptNameRule::isStorableName(QStringView name)
{
    return common::NameValidation::isUrlSafeName(name);
}

// Works on single UTF-16 units and keeps the length, so an emoji becomes two underscores.
// Different names can end up equal: "a b" and "a.b" both give "a_b".
QString ScriptNameRule::repaired(const QString &name)
{
    QString result = name;
    for (QChar &c : result) {
        if (!common::NameValidation::isUrlSafeCharacter(c)) {
            c = u'_';
        }
    }
    return result;
}

// Blanks are trimmed only for the first test; " pace" goes on untrimmed and fails the next one, so
// callers trim beforehand.
common::Result<void, QString> ScriptNameRule::validateNewName(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        return common::Failure<QString>{QStringLiteral("Script name cannot be empty")};
    }
    if (const auto error = common::NameValidation::getUrlSafeNameValidationError(name, label())) {
        return common::Failure<QString>{*error};
    }
    if (!isFunctionName(name)) {
        return common::Failure<QString>{
            QStringLiteral("Script name must be a valid function name: letters, digits and "
                           "underscores, not starting with a digit")};
    }
    return common::noValueSuccess;
}

} // namespace tavrolo::custom_scripting
