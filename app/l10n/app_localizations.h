#pragma once

#include "l10n/app_localization_texts.h"
#include "l10n/language.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace tavrolo::l10n {

/// One fixed text of AppLocalizations in both languages.
struct AppLocalizationText
{
    const char *member;
    const char16_t *english;
    const char16_t *finnish;
};

/// The texts of the active interface language. Most texts of the system are chosen by the
/// screen that shows them (L10n::pick); only these shared ones live here.
class AppLocalizations final
{
public:
    explicit AppLocalizations(Language language)
        : m_language(language)
    {}

    [[nodiscard]] static AppLocalizations english() { return AppLocalizations(Language::English); }

    [[nodiscard]] static AppLocalizations finnish() { return AppLocalizations(Language::Finnish); }

    /// The texts of the active language; none until the shell has installed one.
    [[nodiscard]] static std::optional<AppLocalizations> of();

    [[nodiscard]] Language language() const { return m_language; }

    [[nodiscard]] bool isFinnish() const { return m_language == Language::Finnish; }

    /// "en" or "fi".
    [[nodiscard]] QString localeName() const { return localeNameOf(m_language); }

    /// The English or the Finnish text, by this object's language.
    [[nodiscard]] QString pick(QStringView english, QStringView finnish) const
    {
        return (isFinnish() ? finnish : english).toString();
    }

#define TAVROLO_DECLARE_TEXT(member, english, finnish) [[nodiscard]] QString member() const;
    TAVROLO_APP_LOCALIZATION_TEXTS(TAVROLO_DECLARE_TEXT)
#undef TAVROLO_DECLARE_TEXT

    /// "Possible 10K race, tap session to add".
    [[nodiscard]] QString raceResultsIndicatorDetected(const QString &race) const;
    /// "Assign 1 tag to 3 sessions"; a count of 0 takes the plural form.
    [[nodiscard]] QString similarSessionsAssignSummary(int tagCount, int sessionCount) const;

    /// Every fixed text, in member order.
    [[nodiscard]] static std::span<const AppLocalizationText> texts();

    bool operator==(const AppLocalizations &) const = default;

private:
    Language m_language;
};

} // namespace tavrolo::l10n
