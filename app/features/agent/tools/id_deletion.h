#pragma once

#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>

// The frame of the tools that delete stored items by one id or a list of ids: the ids read
// from the arguments, each deleted on its own, and the answer with what was and was not.
namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// The words of one such tool.
struct IdDeletionTexts
{
    /// "templateId": the single id's key; also the key of each entry of "failed".
    const char *idKey;
    /// "templateIds".
    const char *idsKey;
    /// "template", as in "Deleted 1 template(s), 1 failed".
    const char *noun;
    /// "training templates", as in "Successfully deleted 2 training templates".
    const char *pluralName;
    /// "Failed to delete training template: ", the warning before the id.
    const char *failureLog;
    /// "training template(s)", as in "Error deleting training template(s)".
    const char *subject;
};

/// The ids of a call: the trimmed single id (also when blank), or the list's texts trimmed
/// without the blank ones. Throws InvalidToolArgument when neither or both are given or the
/// list holds no id, and std::invalid_argument for values of the wrong kind.
[[nodiscard]] QStringList readIdsToDelete(const ToolMap &arguments, const IdDeletionTexts &texts);

/// What deleting one id gave: its entry of "deleted" and the answer's message when it is the
/// only one.
struct DeletedId
{
    ToolMap entry;
    QString singleMessage;
};

/// Deletes one id; throws when it cannot.
using DeleteOneId = std::function<QCoro::Task<DeletedId>(QString id)>;

/// Deletes the ids one after another, in order; one that fails is logged and listed in
/// "failed" and the others still go on. The answer: "success" (no id failed), the counts, the
/// lists and the message.
QCoro::Task<ToolMap> deleteEachId(QStringList ids, IdDeletionTexts texts, DeleteOneId deleteOne);

/// Makes a call's one-id step once its ids are read, reading what the ids are looked up in
/// once; throws when it cannot.
using PrepareDeletion = std::function<QCoro::Task<DeleteOneId>()>;

/// A whole deletion tool: the call logged, its ids read, the deletion prepared and each id
/// deleted (deleteEachId). A failure before the first deletion is the tool's general failure
/// (answerOrFailure, "Failed to delete <subject>: "), with zero counts and empty lists.
QCoro::Task<ToolMap>
runIdDeletion(ToolMap arguments, IdDeletionTexts texts, PrepareDeletion prepare);

} // namespace tavrolo::agent_tools
