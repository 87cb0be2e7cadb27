#pragma once

#include <QStringList>

namespace tavrolo::search {

/// The LIKE patterns of a search term, each "%...%". A day.month.year term adds its usual
/// written forms (9 patterns); a day.month term stands for those forms in each year from five
/// before to five after `currentYear` (88 patterns). LIKE wildcards in the term are escaped
/// with a backslash, so the statements must say ESCAPE '\'.
[[nodiscard]] QStringList generateSearchPatterns(const QString &term, int currentYear);

/// The same for the current local year.
[[nodiscard]] QStringList generateSearchPatterns(const QString &term);

} // namespace tavrolo::search
