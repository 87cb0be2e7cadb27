#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::training {

enum class ScriptType { Session, Date };

/// A stored user script, as the session reader sees it.
struct CustomTavroloScript
{
    QString id;
    QString name;
    ScriptType type = ScriptType::Session;
    QString source;
};

/// The outcome of one script run: the value it returned (of any kind) and its errors.
struct ScriptRunResult
{
    nlohmann::ordered_json value;
    QStringList errors;
};

/// The user's scripts, registered in the service registry.
class AbstractCustomScriptRepository
{
public:
    virtual ~AbstractCustomScriptRepository() = default;

    virtual QCoro::Task<std::vector<CustomTavroloScript>> getScripts() = 0;
};

/// Runs one session script on a map. Registered only where a scripting engine exists; without
/// one, session maps are returned as they are.
class CustomScriptEvaluator
{
public:
    virtual ~CustomScriptEvaluator() = default;

    virtual QCoro::Task<ScriptRunResult> evaluateSingle(CustomTavroloScript script,
                                                        nlohmann::ordered_json map) = 0;
};

} // namespace tavrolo::training
