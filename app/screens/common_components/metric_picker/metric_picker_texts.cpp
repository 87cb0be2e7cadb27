/*
 * Supplies the picker's wording and chooses the text for an empty list.
 */
#include "screens/common_components/metric_picker/metric_picker_texts.h"

namespace tavrolo::metric_picker {

// The values are matched to the struct's members by position. All six are strings, so a swapped
// pair would still compile.
MetricPickerTexts MetricPickerTexts::of(l10n::Language language)
{
    if (language == l10n::Language::Finnish)
        return {QStringLiteral("Haku"),
                QStringLiteral("Hae..."),
                QStringLiteral("Kyseltäviä mittareita ei ole vielä saatavilla"),
                QStringLiteral("Synkronoi tuettua integraatiodataa, niin lista täyttyy."),
                QStringLiteral("Yksikään mittari ei vastaa hakuasi"),
                QStringLiteral("Kokeile toista mittarin nimeä tai tyhjennä haku.")};
    // Every language other than Finnish gets English.
    return {QStringLiteral("Search"),
            QStringLiteral("Search..."),
            QStringLiteral("No queryable metrics available yet"),
            QStringLiteral("Sync supported integration data to populate this list."),
            QStringLiteral("No metrics match your search"),
            QStringLiteral("Try a different metric name or clear the search.")};
}

EmptyStateTexts emptyStateTexts(const MetricPickerTexts &texts, const QString &searchText)
{
    // A search of three spaces counts as none, while " abc " leads to the no-match texts.
    if (!searchText.trimmed().isEmpty())
        return {texts.noMatchTitle, texts.noMatchMessage};
    return {texts.emptyTitle, texts.emptyMessage};
}

} // namespace tavrolo::metric_picker
