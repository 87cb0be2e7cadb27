/*
 * Turns a dotted metric variable into a name and a source a user can read. The number of parts
 * decides which part supplies which text, except for custom metrics, which are handled first.
 */
#include "screens/common_components/metric_picker/metric_display_name.h"

#include "core/metric_query_engine/query_variables.h"
#include "features/integrations/integration_services.h"
#include "ui_kit/kit_core/format_utils.h"
#include "ui_kit/kit_core/kit_texts.h"

#include <QStringList>

namespace tavrolo::metric_picker {
namespace {

const QString separator = QStringLiteral(" · ");

QString capitalised(const QString &word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

// Where a metric's values come from, as a user reads it ("training" → "Training").
QString sourceName(const QString &domain)
{
    struct Shown
    {
        const char16_t *domain;
        const char16_t *finnish;
    };

    // Only these domains have a Finnish text; another one is shown capitalised in either language.
    static constexpr Shown shown[] = {
        {u"training", u"Harjoitus"},
        {u"sleep", u"Uni"},
        {u"activity", u"Aktiivisuus"},
        {u"wellness", u"Hyvinvointi"},
    };
    for (const Shown &row : shown) {
        if (domain == QStringView(row.domain))
            return kit_core::kitText(capitalised(domain), row.finnish);
    }
    return capitalised(domain);
}

QString fieldName(const QString &field)
{
    QString shown = field;
    // The prefix is 8 characters long, and the size check keeps a field that is nothing but the
    // prefix from ending up empty. "tavrolo_load" goes on as "load".
    if (shown.startsWith(QLatin1String("tavrolo_")) && shown.size() > 8)
        shown = shown.mid(8);
    return kit_core::shownFieldName(shown);
}

} // namespace

MetricDisplayName metricDisplayName(const QString &variable)
{
    // Splitting yields at least one part even for an empty string, so parts[0] exists in each case
    // below.
    const QStringList parts = variable.split(u'.');
    // A custom metric goes by the name its author gave it.
    if (metric_query_engine::isCustomMetric(variable) && parts.size() >= 2)
        return {parts.mid(1).join(u'.'), kit_core::kitText(u"Custom", u"Oma")};
    switch (parts.size()) {
    case 1:
        return {fieldName(parts[0]), {}};
    case 2:
        return {fieldName(parts[1]), sourceName(parts[0])};
    // Reached with three or more parts, read as integration, domain and field.
    default:
        return {fieldName(parts[2]),
                integrations::getIntegrationDisplayWords(parts[0]) + separator
                    + sourceName(parts[1])};
    }
}

QString metricDisplayText(const QString &variable)
{
    const MetricDisplayName shown = metricDisplayName(variable);
    return shown.source.isEmpty() ? shown.name : shown.name + separator + shown.source;
}

} // namespace tavrolo::metric_picker
