/*
 * Turns the arguments of a deletion call into a list of ids and deletes them one by one,
 * collecting successes and failures separately. The ids are read before the caller's prepare step
 * runs, so refused arguments cost no lookup. The step that prepare returns is then awaited once
 * per id. Errors before the loop fail the whole call, while an error inside it costs just that id.
 */
#include "features/agent/tools/id_deletion.h"

#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <stdexcept>
#include <string>

namespace tavrolo::agent_tools {

namespace {

// Picks the wording from the two counts. With the noun "template", 0 deleted and 3 failed gives
// "Failed to delete 3 template(s). Check errors for details."; singleMessage is used just for one
// success without failures.
QString
deletionMessage(const IdDeletionTexts &texts, int deleted, int failed, const QString &singleMessage)
{
    if (failed == 0 && deleted == 1)
        return singleMessage;
    if (failed == 0)
        return QStringLiteral("Successfully deleted %1 %2")
            .arg(deleted)
            .arg(QString::fromUtf8(texts.pluralName));
    const QString noun = QString::fromUtf8(texts.noun);
    if (deleted > 0)
        return QStringLiteral("Deleted %1 %2(s), %3 failed").arg(deleted).arg(noun).arg(failed);
    return QStringLiteral("Failed to delete %1 %2(s). Check errors for details.")
        .arg(failed)
        .arg(noun);
}

// The parameters are taken by value because the coroutine uses them after it suspends. Copying
// texts copies only its pointers, so the strings behind them must live until the task ends.
QCoro::Task<ToolMap>
deleteGivenIds(ToolMap arguments, IdDeletionTexts texts, PrepareDeletion prepare)
{
    const QStringList ids = readIdsToDelete(arguments, texts);
    const DeleteOneId deleteOne = co_await prepare();
    co_return co_await deleteEachId(ids, texts, deleteOne);
}

} // namespace

QStringList readIdsToDelete(const ToolMap &arguments, const IdDeletionTexts &texts)
{
    requireArgumentMap(arguments);
    const QString idKey = QString::fromUtf8(texts.idKey);
    const QString idsKey = QString::fromUtf8(texts.idsKey);
    const auto single = arguments.find(texts.idKey);
    const bool hasSingle = single != arguments.end() && !single->is_null();
    const auto many = arguments.find(texts.idsKey);
    // Checked before the both-given case, so a list key of the wrong kind is reported as such even
    // next to a valid single id. A null counts as not given.
    if (many != arguments.end() && !many->is_null() && !many->is_array())
        throw std::invalid_argument(std::string(texts.idsKey) + " must be a list");
    // An empty list next to a single id counts as not given.
    const bool hasMany = many != arguments.end() && many->is_array() && !many->empty();
    // An empty list on its own ends here too.
    if (!hasSingle && !hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Either %1 or %2 must be provided").arg(idKey, idsKey));
    if (hasSingle && hasMany)
        throw InvalidToolArgument(
            QStringLiteral("Provide either %1 or %2, not both").arg(idKey, idsKey));
    QStringList ids;
    if (hasSingle) {
        if (!single->is_string())
            throw std::invalid_argument(std::string(texts.idKey) + " must be a text");
        // Kept even when blank: it then fails as not found.
        ids << QString::fromStdString(single->get<std::string>()).trimmed();
        return ids;
    }
    // Elements that are not texts are skipped without an error, and duplicates stay: ["a ", 7, "",
    // "a"] gives "a" twice, so the deletion is tried twice.
    for (const ToolMap &element : *many) {
        if (!element.is_string())
            continue;
        const QString id = QString::fromStdString(element.get<std::string>()).trimmed();
        if (!id.isEmpty())
            ids << id;
    }
    if (ids.isEmpty())
        throw InvalidToolArgument(
            QStringLiteral("No valid %1 IDs provided").arg(QString::fromUtf8(texts.noun)));
    return ids;
}

// An empty id list counts as a success with zero counts; readIdsToDelete throws rather than return
// one.
QCoro::Task<ToolMap> deleteEachId(QStringList ids, IdDeletionTexts texts, DeleteOneId deleteOne)
{
    ToolMap deleted = ToolMap::array();
    ToolMap failed = ToolMap::array();
    QString singleMessage;
    for (const QString &id : ids) {
        QString failure;
        try {
            DeletedId done = co_await deleteOne(id);
            deleted.push_back(std::move(done.entry));
            // Each success overwrites this, which is harmless as deletionMessage reads it only
            // when there was exactly one.
            singleMessage = std::move(done.singleMessage);
            continue;
        } catch (...) {
            // Has to be called inside the handler, while the exception is still the current one.
            failure = runtime::errorMessage();
        }
        failed.push_back({{texts.idKey, id.toStdString()}, {"error", failure.toStdString()}});
        logging::getLogger().warning(QString::fromUtf8(texts.failureLog) + id
                                     + QStringLiteral(" - ") + failure);
    }
    // Both counts are taken before the arrays are moved into the answer.
    const auto deletedCount = static_cast<int>(deleted.size());
    const auto failedCount = static_cast<int>(failed.size());
    const QString message = deletionMessage(texts, deletedCount, failedCount, singleMessage);
    co_return ToolMap{{"success", failedCount == 0},
                      {"deletedCount", deletedCount},
                      {"failedCount", failedCount},
                      {"deleted", std::move(deleted)},
                      {"failed", std::move(failed)},
                      {"message", message.toStdString()}};
}

QCoro::Task<ToolMap>
runIdDeletion(ToolMap arguments, IdDeletionTexts texts, PrepareDeletion prepare)
{
    const QString subject = QString::fromUtf8(texts.subject);
    // The empty fields repeat the count and list keys of deleteEachId, so an early failure has the
    // same shape; a key added there belongs here as well.
    return answerOrFailure({.calling = QStringLiteral("Deleting ") + subject,
                            .doing = QStringLiteral("deleting ") + subject,
                            .action = QStringLiteral("delete ") + subject,
                            .emptyFields = {{"deletedCount", 0},
                                            {"failedCount", 0},
                                            {"deleted", ToolMap::array()},
                                            {"failed", ToolMap::array()}}},
                           std::move(arguments),
                           [texts, prepare = std::move(prepare)](ToolMap given) {
                               // The lambda keeps its own prepare and passes a copy, so the
                               // coroutine does not depend on the lambda's lifetime.
                               return deleteGivenIds(std::move(given), texts, prepare);
                           });
}

} // namespace tavrolo::agent_tools
