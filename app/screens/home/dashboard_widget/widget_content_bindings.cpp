/*
 * Answers the questions a dashboard tile and its content views settle before drawing: which tag
 * finds a controller, what frame surrounds the content, what an empty view says and how table
 * columns and tags appear. The functions hold no state between calls and return new values instead
 * of changing their arguments, so they can be called in any order.
 */
#include "screens/home/dashboard_widget/widget_content_bindings.h"

#include "common/parsing.h"
#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/metrics_query_data.h"
#include "features/training/session_routes/tag_model.h"
#include "l10n/l10n.h"

#include <QColor>

#include <algorithm>

namespace tavrolo::home {

using widget_spec::ProgressBarPresentation;
using widget_spec::TavroloWidgetSpecV2;
using widget_spec::WidgetView;

QString widgetControllerTag(const QString &widgetId, const std::optional<QString> &controllerTag)
{
    return controllerTag.value_or(widgetId);
}

TavroloWidgetSpecV2 specUnderTag(const TavroloWidgetSpecV2 &spec,
                                 const std::optional<QString> &controllerTag)
{
    // With no tag, or one equal to the id, the definition is returned as it is. Otherwise the
    // result is a copy carrying the tag as its id, and spec itself is left alone.
    if (!controllerTag || *controllerTag == spec.id())
        return spec;
    return spec.copyWith({.id = *controllerTag});
}

TileChrome tileChrome(const TavroloWidgetSpecV2 &spec, bool hasController, bool hideHeader)
{
    const WidgetView view = spec.view();
    // Without a controller the view alone decides the frame: hideHeader has no effect, and header
    // and wheel handoff stay off.
    if (!hasController) {
        const bool carded =
            view == WidgetView::PerformanceManagement || view == WidgetView::Readiness;
        return {.card = carded, .header = false, .wheelHandoff = false};
    }
    // The cast yields null when the presentation is not a progress bar, so progress has to be
    // tested before circular is read.
    const auto *progress = spec.presentation().as<ProgressBarPresentation>();
    // A gauge shows the title itself; a chart draws its own.
    const bool gauge = progress && progress->circular;
    // With hideHeader false, a Table gets card, header and wheel handoff, while a Chart gets card
    // and handoff but still no header.
    return {.card = true,
            .header = !hideHeader && !gauge && view != WidgetView::Chart,
            .wheelHandoff = view == WidgetView::Chart || view == WidgetView::Table
                            || view == WidgetView::TrainingSessionSamples};
}

QString noTrainingSessionsStoredText()
{
    return l10n::L10n::pick(u"No training sessions stored yet. Import a training file (.tcx, "
                            u".fit) from the command palette or connect an integration.",
                            u"Harjoituksia ei ole vielä tallennettu. Tuo harjoitustiedosto "
                            u"(.tcx, .fit) komentopaletista tai yhdistä integraatio.");
}

bool readsTrainingSessionsOnly(const TavroloWidgetSpecV2 &spec)
{
    const auto *query = spec.data().as<widget_spec::MetricsQueryData>();
    // all_of is true for an empty range, so without this check a query with no metrics would count
    // as reading training sessions only.
    if (!query || query->metrics.empty())
        return false;
    return std::ranges::all_of(query->metrics, [](const widget_spec::QueryMetric &metric) {
        // "training.distance", or with its source first: "polar.training.distance".
        const QStringList parts = metric.metric.split(u'.');
        // The size tests come before parts[1] is read. "training" alone fails for want of a second
        // part, and "polar.training" fails because the form with a source needs a name after
        // "training".
        return parts.size() >= 2
               && (parts.front() == u"training" || (parts.size() >= 3 && parts[1] == u"training"));
    });
}

QString emptyTableText(metric_query::DomainType domain, bool sessionsStored)
{
    // The domain is tested first, so sessionsStored makes no difference to a sleep table.
    if (domain == metric_query::DomainType::Sleep)
        return QStringLiteral("No sleep records");
    if (!sessionsStored)
        return noTrainingSessionsStoredText();
    return QStringLiteral(
        "No training sessions, try to change time range, filters or columns to see data");
}

QStringList tableColumns(const std::vector<QString> &columns, bool showTags)
{
    QStringList shown(columns.begin(), columns.end());
    const QString tags = QStringLiteral("tags");
    // A "tags" column already listed keeps its place: "tags, distance" stays as it is, while
    // "distance" becomes "distance, tags". With showTags false a listed "tags" column is not
    // removed.
    if (showTags && !shown.contains(tags))
        shown.append(tags);
    return shown;
}

std::vector<kit::TavroloDataTableTag> tableTags(const std::vector<session_routes::TagModel> &tags)
{
    std::vector<kit::TavroloDataTableTag> shown;
    shown.reserve(tags.size());
    for (const session_routes::TagModel &tag : tags) {
        // The model's reading of its stored colour: hex and the decimal ARGB some
        // integrations store, grey for anything else.
        const widget_spec::ArgbColor color = tag.colorAsColor();
        // A missing custom name and an empty one both fall back to the type code, and a tag
        // without a session gets an empty rowId.
        shown.push_back({.name = tag.customName && !tag.customName->isEmpty() ? *tag.customName
                                                                              : tag.tagTypeCode,
                         .color = QColor::fromRgba(color.argb),
                         .rowId = tag.sessionId.value_or(QString())});
    }
    return shown;
}

std::optional<ColumnChart> columnChartOf(const QString &column)
{
    if (column == QLatin1String("tags") || column == QLatin1String("position_samples"))
        return std::nullopt;
    // A dot marks a column that already names its domain, which is then kept. "distance" becomes
    // "training.distance", giving the field name "distance" and the title "Graph: distance".
    const QString variable =
        column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
    const QString fieldName = common::getVariableFieldName(variable);
    return ColumnChart{variable, fieldName, QStringLiteral("Graph: ") + fieldName};
}

} // namespace tavrolo::home
