/*
 * Expands the shared row list twice, once into a data table and once into member functions, so
 * both keep the same order. The accessors choose English or Finnish by the language their own
 * object holds; only of() asks L10n for the active one. Two further texts are assembled from
 * arguments.
 */
#include "l10n/app_localizations.h"

#include "l10n/l10n.h"

#include <array>

namespace tavrolo::l10n {

namespace {
// The u"" prefix turns each plain literal into a UTF-16 one, so the first row becomes {"close",
// u"Close", u"Sulje"}.
constexpr AppLocalizationText textTable[] = {
#define TAVROLO_TEXT_ROW(member, english, finnish) {#member, u"" english, u"" finnish},
    TAVROLO_APP_LOCALIZATION_TEXTS(TAVROLO_TEXT_ROW)
#undef TAVROLO_TEXT_ROW
};

// A counted noun: the "one" form carries its own number, the other form follows the count.
struct CountedNoun
{
    const char16_t *one;
    const char16_t *otherSuffix;
};

// The summary is put together as lead, tags, joiner, sessions; the initializers follow the field
// order instead.
struct SummaryWords
{
    const char16_t *lead;
    const char16_t *joiner;
    CountedNoun tags;
    CountedNoun sessions;
};

constexpr SummaryWords englishSummary{
    u"Assign ", u" to ", {u"1 tag", u" tags"}, {u"1 session", u" sessions"}};
constexpr SummaryWords finnishSummary{u"Määritä ",
                                      u" kohteeseen ",
                                      {u"1 tunniste", u" tunnistetta"},
                                      {u"1 harjoitus", u" harjoitusta"}};

QString counted(int count, const CountedNoun &noun)
{
    // With the Finnish tag noun, 1 gives "1 tunniste", 2 gives "2 tunnistetta" and 0 gives "0
    // tunnistetta".
    if (count == 1) {
        return QString::fromUtf16(noun.one);
    }
    return QString::number(count) + QStringView(noun.otherSuffix);
}
} // namespace

std::optional<AppLocalizations> AppLocalizations::of()
{
    return L10n::active();
}

#define TAVROLO_DEFINE_TEXT(member, english, finnish)                                              \
    QString AppLocalizations::member() const                                                       \
    {                                                                                              \
        return pick(u"" english, u"" finnish);                                                     \
    }
TAVROLO_APP_LOCALIZATION_TEXTS(TAVROLO_DEFINE_TEXT)
#undef TAVROLO_DEFINE_TEXT

QString AppLocalizations::raceResultsIndicatorDetected(const QString &race) const
{
    // Finnish ties the race name to its noun with a hyphen: "10K" becomes "10K-kilpailu".
    if (isFinnish()) {
        return QStringLiteral("Mahdollinen ") + race
               + QStringLiteral("-kilpailu, lisää avaamalla sessio");
    }
    return QStringLiteral("Possible ") + race + QStringLiteral(" race, tap session to add");
}

QString AppLocalizations::similarSessionsAssignSummary(int tagCount, int sessionCount) const
{
    const SummaryWords &words = isFinnish() ? finnishSummary : englishSummary;
    return QStringView(words.lead) + counted(tagCount, words.tags) + QStringView(words.joiner)
           + counted(sessionCount, words.sessions);
}

std::span<const AppLocalizationText> AppLocalizations::texts()
{
    // The table is static, so the span stays valid for the whole run.
    return textTable;
}

} // namespace tavrolo::l10n
