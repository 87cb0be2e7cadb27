#pragma once

#include "data/database/abstract_tags_table.h"
#include "data/database/database_fwd.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::tags {

/// One catalogue tag as the screens pass it around.
struct AbstractTagModel
{
    QString id;
    QString tagTypeCode;
    std::optional<QString> customName;
    QString integration;
    QString color;

    [[nodiscard]] static AbstractTagModel fromEntity(const database::AbstractTag &row);
    /// camelCase keys: "id", "tagTypeCode", "customName", "integration", "color".
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;

    /// The custom name takes no part: a renamed tag is the same tag.
    bool operator==(const AbstractTagModel &other) const;
};

std::size_t qHash(const AbstractTagModel &tag, std::size_t seed = 0);

/// The whole catalogue in table order, as models. Storage errors reach the caller.
QCoro::Task<std::vector<AbstractTagModel>>
getAbstractTagModels(database::TavroloDatabase &database);
/// The whole catalogue in table order, as rows. Storage errors reach the caller.
QCoro::Task<std::vector<database::AbstractTag>>
getAbstractTags(database::TavroloDatabase &database);

} // namespace tavrolo::tags
