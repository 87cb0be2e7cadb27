#pragma once

#include "data/database/abstract_tags_table.h"

#include <QString>

#include <vector>

namespace tavrolo::tags {

/// What the rest of the application uses of the tags notifier until it lands; the tags
/// subsystem registers it in the service registry.
class TagsNotifier
{
public:
    virtual ~TagsNotifier() = default;

    /// Every catalogue tag for an empty text, else those whose name (custom name, else type
    /// code) contains the text, ignoring case.
    [[nodiscard]] virtual std::vector<database::AbstractTag>
    getAbstractTagSuggestions(const QString &text) const = 0;
};

/// A tag's shown name: its custom name, else its type code.
[[nodiscard]] QString abstractTagName(const database::AbstractTag &tag);

} // namespace tavrolo::tags
