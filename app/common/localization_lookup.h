#pragma once

#include "common/result.h"
#include "l10n/app_localizations.h"

#include <QString>
#include <QStringView>

namespace tavrolo::common {

/// The texts for a locale tag by its (mapped) language code, whatever the region; any other
/// language is an error that names the locale.
[[nodiscard]] Result<l10n::AppLocalizations, QString> lookupAppLocalizations(QStringView localeTag);

} // namespace tavrolo::common
