#pragma once

#include "common/result.h"

#include <QString>
#include <QStringView>

namespace tavrolo::custom_scripting {

/// The rules of a script's name, shared by the store, the evaluator and the script editor.
class ScriptNameRule final
{
public:
    ScriptNameRule() = delete;

    /// "Script name": the label of the name in its messages.
    [[nodiscard]] static QString label();

    /// A name the store keeps as it is: one or more ASCII letters, digits, "_" and "-".
    [[nodiscard]] static bool isStorableName(QStringView name);

    /// Every character outside the storable set replaced by "_" ("my run.day" gives
    /// "my_run_day").
    [[nodiscard]] static QString repaired(const QString &name);

    /// A name a new or changed script may take, checked in this order: not blank ("Script name
    /// cannot be empty"), storable (the URL-safe name message), and a function name the
    /// interpreter can call (letter or "_" first, then letters, digits and "_", no reserved
    /// word), since the run looks the function up by the script's name.
    [[nodiscard]] static common::Result<void, QString> validateNewName(const QString &name);
};

} // namespace tavrolo::custom_scripting
