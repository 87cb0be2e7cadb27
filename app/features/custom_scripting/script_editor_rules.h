#pragma once

#include "common/date_time.h"
#include "features/training/data/queries/session_scripts.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrolo::custom_scripting {

/// The starting text of a new script of the type: "calculate_session_metric" or
/// "calculate_daily_metric" with a worked example in comments.
[[nodiscard]] QString boilerplateFunction(training::ScriptType type);

/// The message of a name the editor refuses, or none: the store's rules of a new name, then the
/// name as a function name somewhere in the code (comments count).
[[nodiscard]] std::optional<QString> validateScriptNameAndContent(const QString &name,
                                                                  const QString &code);

/// The keys the code reads with a quoted index (`["training.distance"]`, `['fitness']`),
/// comments included, sorted, each once.
[[nodiscard]] QStringList indexedKeysOf(const QString &code);

/// The default range of a date test run: yesterday's local midnight, and 30 times 24 hours
/// before it.
struct TestDateRange
{
    common::DateTime start;
    common::DateTime end;
};

[[nodiscard]] TestDateRange defaultTestDateRange(const common::DateTime &now);

} // namespace tavrolo::custom_scripting
