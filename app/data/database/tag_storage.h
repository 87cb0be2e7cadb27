#pragma once

#include "data/database/abstract_tags_table.h"

#include <QString>

#include <vector>

namespace tavrolo::database {

class Session;

/// `name` with full Unicode case folding ("Straße" and "STRASSE" give the same text), the
/// form in which tag names are compared.
[[nodiscard]] QString foldedTagName(const QString &name);

/// Which names of a catalogue tag a lookup by name compares.
enum class TagNameMatch {
    /// The display name: the custom name, else the type code.
    DisplayName,
    /// The custom name or the type code, either one.
    CustomNameOrTypeCode,
};

/// Read body: the catalogue tags named `name`, in table order. The given name is trimmed, the
/// stored names are not; both sides are compared case-folded.
struct FindAbstractTagsByName
{
    QString name;
    TagNameMatch match = TagNameMatch::DisplayName;

    std::vector<AbstractTag> operator()(Session &session) const;
};

/// Transaction body: deletes a catalogue tag together with every row that names it: its
/// template links, its planned-session links, its assignments, then the tag itself. Returns
/// the number of catalogue rows deleted (0 or 1).
struct DeleteAbstractTag
{
    QString abstractTagId;

    int operator()(Session &session) const;
};

} // namespace tavrolo::database
