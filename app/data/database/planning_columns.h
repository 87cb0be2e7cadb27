#pragma once

#include "data/database/column.h"

#include <tuple>

namespace tavrolo::database {

// Column declarations that the planning and settings tables share word for word, spliced
// into a table's `columns` with std::tuple_cat.

/// The provider link of a template or planned session: its source and the provider's id
/// (repeated from the JSON so that they can be queried) and the whole link as JSON text.
template<typename Row>
constexpr auto providerLinkColumns()
{
    return std::tuple{
        column(&Row::integrationSource, "integration_source", "integrationSource"),
        column(&Row::integrationExternalId, "integration_external_id", "integrationExternalId"),
        column(&Row::integrationJson, "integration_json", "integrationJson"),
    };
}

/// The version stamps that the versioned merge of configuration sync reads.
template<typename Row>
constexpr auto versionStampColumns()
{
    return std::tuple{
        column(&Row::fileVersion, "file_version", "fileVersion"),
        column(&Row::updatedAt, "updated_at", "updatedAt"),
        column(&Row::createdAt, "created_at", "createdAt"),
    };
}

} // namespace tavrolo::database
