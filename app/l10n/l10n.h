#pragma once

#include "l10n/app_localizations.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tavrolo::l10n {

/// The process's active interface language. The shell installs the resolved locale's texts
/// (and again when the user changes the language); screens read them from here.
class L10n final
{
public:
    L10n() = delete;

    /// The installed texts; none before the shell installed any.
    [[nodiscard]] static std::optional<AppLocalizations> active();
    static void setActive(std::optional<AppLocalizations> localizations);

    /// Whether the active texts are the Finnish ones.
    [[nodiscard]] static bool isFinnish();

    /// A screen's own pair of texts: the Finnish one when the active language is Finnish,
    /// else the English one (also before any language is installed).
    [[nodiscard]] static QString pick(QStringView english, QStringView finnish)
    {
        return (isFinnish() ? finnish : english).toString();
    }
};

} // namespace tavrolo::l10n
