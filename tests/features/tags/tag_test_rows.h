/*
 * Builds catalogue and assignment rows for the tag tests, with fixed values for the fields a test
 * seldom cares about.
 */
#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"

#include <QString>

#include <optional>

namespace tavrolo::tags::testrows {

// Without a custom name, the type code is all the tag can be named by.
inline database::AbstractTag
catalogueTag(const char *id, const char *typeCode, std::optional<QString> customName = std::nullopt)
{
    return {QString::fromUtf8(id),
            QString::fromUtf8(typeCode),
            std::move(customName),
            QStringLiteral("tavrolo"),
            QStringLiteral("#FF112233")};
}

/// An assignment on the local days `first` to `last`, on a session when one is given.
inline database::Tag assignment(const char *id,
                                const char *abstractTagId,
                                common::DateTime first,
                                common::DateTime last,
                                std::optional<QString> sessionId = std::nullopt)
{
    // The days are cut from the given times, so 1 March 22:00 gets the day 1 March. The comment
    // starts unset, and tests that need one set it afterwards.
    return {QString::fromUtf8(id),
            QString::fromUtf8(abstractTagId),
            first,
            last,
            first.startOfDay(),
            last.startOfDay(),
            std::move(sessionId),
            std::nullopt,
            QStringLiteral("tavrolo")};
}

} // namespace tavrolo::tags::testrows
