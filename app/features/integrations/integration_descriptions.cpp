/*
 * Looks up an entry's one-line description in a fixed table by its key and returns the Finnish or
 * the English text, or the entry's own description when the table has no row for the key.
 */
#include "features/integrations/integration_descriptions.h"

#include "l10n/app_localizations.h"

#include <array>

namespace tavrolo::integrations {

namespace {
struct Description
{
    const char *key;
    const char *english;
    const char *finnish;
};

// The Finnish texts hold letters outside ASCII, so they are read back as UTF-8.
constexpr std::array<Description, 5> descriptions{{
    {"oura", "Sleep, readiness and activity", "Uni, valmius ja aktiivisuus"},
    {"polar",
     "Training sessions, sleep and 24/7 heart rate",
     "Harjoitukset, uni ja ympärivuorokautinen syke"},
    {"garmin",
     "Training, sleep, stress and daily activity",
     "Harjoittelu, uni, stressi ja päivittäinen aktiivisuus"},
    {"intervals",
     "Activities and wellness via API key",
     "Suoritukset ja hyvinvointitiedot API-avaimella"},
    {"apple_health",
     "Workouts, sleep, heart rate and activity from your iPhone",
     "Harjoitukset, uni, syke ja aktiivisuus iPhonesta"},
}};
} // namespace

QString localizedIntegrationDescription(const AvailableIntegration &integration,
                                        const std::optional<l10n::AppLocalizations> &localizations)
{
    // Without localizations the English text is used.
    const bool finnish = localizations && localizations->isFinnish();
    for (const Description &description : descriptions) {
        if (integration.name == QLatin1String(description.key))
            return QString::fromUtf8(finnish ? description.finnish : description.english);
    }
    // Reached by "tavrolo", for example, which is in the catalogue but has no row here.
    return integration.description;
}

} // namespace tavrolo::integrations
