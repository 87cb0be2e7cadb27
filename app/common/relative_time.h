#pragma once

#include "common/date_time.h"

#include <QString>

namespace tavrolo::l10n {
class AppLocalizations;
}

namespace tavrolo::common {

/// How long ago value was, in the language of the given texts: "just now", "5 minutes ago",
/// "1 hour ago", "6 days ago", "More than a week ago". A future value reads "just now".
[[nodiscard]] QString formatPastRelativeTime(const l10n::AppLocalizations &localizations,
                                             const DateTime &value);

} // namespace tavrolo::common
