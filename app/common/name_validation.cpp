/*
 * Checks names against a fixed ASCII set of characters; the tests build on one another, from one
 * character to a whole name to a bounded id, and the two error forms add a label to the same
 * verdict, so they cannot disagree with it.
 */
#include "common/name_validation.h"

#include <algorithm>

namespace tavrolo::common {

bool NameValidation::isUrlSafeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
           || u == u'_' || u == u'-';
}

bool NameValidation::isUrlSafeName(QStringView name)
{
    // std::all_of is true of an empty range, so emptiness is refused separately.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isUrlSafeCharacter);
}

bool NameValidation::isFileId(QStringView id)
{
    return id.size() <= maxFileIdLength && isUrlSafeName(id);
}

std::optional<QString> NameValidation::getUrlSafeNameValidationError(QStringView name,
                                                                     QStringView label)
{
    if (isUrlSafeName(name)) {
        return std::nullopt;
    }
    return label.toString()
           + QStringLiteral(" must contain only alphanumeric characters, hyphens, and underscores");
}

common::Result<void, QString> NameValidation::validateUrlSafeName(QStringView name,
                                                                  QStringView label)
{
    if (auto error = getUrlSafeNameValidationError(name, label)) {
        return common::Failure{*std::move(error)};
    }
    return {};
}

} // namespace tavrolo::common
