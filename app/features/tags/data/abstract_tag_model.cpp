/*
 * Turns stored catalogue tags into value objects for comparison and JSON output, and reads the
 * catalogue in either form. getAbstractTagModels runs the same select as getAbstractTags and
 * passes each row through fromEntity, while toJson serialises what toMap builds. Equality and
 * hashing use the same four fields and must change together.
 */
#include "features/tags/data/abstract_tag_model.h"

#include "data/database/tavrolo_database.h"

#include <QHashFunctions>

namespace tavrolo::tags {

// The overloads of the models below hide Qt's own otherwise.
using ::qHash;

AbstractTagModel AbstractTagModel::fromEntity(const database::AbstractTag &row)
{
    // Positional initialisation: the order has to follow the member declarations, since swapping
    // two QString fields would still compile.
    return {row.id, row.tagTypeCode, row.customName, row.integration, row.color};
}

nlohmann::ordered_json AbstractTagModel::toMap() const
{
    return {
        {"id", id.toStdString()},
        {"tagTypeCode", tagTypeCode.toStdString()},
        {"customName",
         customName ? nlohmann::ordered_json(customName->toStdString()) : nlohmann::ordered_json()},
        {"integration", integration.toStdString()},
        {"color", color.toStdString()},
    };
}

QString AbstractTagModel::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString AbstractTagModel::toString() const
{
    return QStringLiteral("AbstractTagModel(id: ") + id + QStringLiteral(", tagTypeCode: ")
           + tagTypeCode + QStringLiteral(", integration: ") + integration
           + QStringLiteral(", color: ") + color + u')';
}

bool AbstractTagModel::operator==(const AbstractTagModel &other) const
{
    return id == other.id && tagTypeCode == other.tagTypeCode && integration == other.integration
           && color == other.color;
}

std::size_t qHash(const AbstractTagModel &tag, std::size_t seed)
{
    // Tags that differ only in customName compare equal, so they must hash alike for a QSet or
    // QHash to treat them as one.
    return qHash(tag.id) ^ qHash(tag.tagTypeCode) ^ qHash(tag.integration) ^ qHash(tag.color)
           ^ seed;
}

QCoro::Task<std::vector<database::AbstractTag>> getAbstractTags(database::TavroloDatabase &database)
{
    co_return co_await database.select(database::AbstractTagsTable{});
}

// The database is held by reference across the suspension, so the caller keeps it alive until the
// task has finished.
QCoro::Task<std::vector<AbstractTagModel>> getAbstractTagModels(database::TavroloDatabase &database)
{
    const std::vector<database::AbstractTag> rows =
        co_await database.select(database::AbstractTagsTable{});
    std::vector<AbstractTagModel> models;
    models.reserve(rows.size());
    for (const database::AbstractTag &row : rows)
        models.push_back(AbstractTagModel::fromEntity(row));
    co_return models;
}

} // namespace tavrolo::tags
