/*
 * Lays an assistant's partial widget map over the edited widget and turns the result back into a
 * widget. The work is done on JSON: the current widget is written out as a map, patched
 * recursively, given its own id and version again, then validated and only after that parsed. When
 * either check fails, the result carries that step's message and the unchanged current widget, so
 * a caller has to look at the messages before using the widget. Debug lines show the time ranges
 * at the stages in between.
 */
#include "screens/home/widget_add/ai_widget_merge.h"

#include "common/json_member.h"
#include "features/agent/generated_widget_repairs.h"
#include "features/agent/widget_generation.h"
#include "logging/log_manager.h"

namespace tavrolo::home_widget_add {

using widget_spec::Json;
using widget_spec::TavroloWidgetSpecV2;

namespace {

constexpr const char *timeRangeKey = "timeRange";

// The replace handler swaps invalid UTF-8 for the replacement character; the default handler would
// throw, and a debug line must not end the merge.
QString compact(const Json &value)
{
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

/// "key=timeRange" of each metric of a map's data, for the merge's debug lines.
QString metricTimeRanges(const Json &map)
{
    QStringList entries;
    const Json *data = common::jsonMember(map, "data");
    const Json *metrics = data ? common::jsonMember(*data, "metrics") : nullptr;
    if (metrics && metrics->is_array()) {
        for (const Json &metric : *metrics) {
            const Json *key = common::jsonMember(metric, "key");
            const Json *range = common::jsonMember(metric, timeRangeKey);
            entries << (key ? compact(*key) : QStringLiteral("?")) + QLatin1Char('=')
                           + (range ? compact(*range) : QStringLiteral("none"));
        }
    }
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString dataTimeRange(const Json &map)
{
    const Json *data = common::jsonMember(map, "data");
    const Json *range = data ? common::jsonMember(*data, timeRangeKey) : nullptr;
    return range ? compact(*range) : QStringLiteral("none");
}

void logTimeRanges(const QString &stage, const Json &map)
{
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("_mergeWidgetFromAIJson: %1 metrics time ranges: ").arg(stage)
              + metricTimeRanges(map));
    log.debug(QStringLiteral("_mergeWidgetFromAIJson: %1 data.timeRange: ").arg(stage)
              + dataTimeRange(map));
}

void logPatch(const Json &patch)
{
    logTimeRanges(QStringLiteral("AI"), patch);
    const Json *range = common::jsonMember(patch, timeRangeKey);
    logging::getLogger().debug(QStringLiteral("_mergeWidgetFromAIJson: AI widget.timeRange: ")
                               + (range ? compact(*range) : QStringLiteral("none")));
}

} // namespace

// Base {"a":{"x":1,"y":2}} with patch {"a":{"x":null,"y":3}} gives {"a":{"x":1,"y":3}}. It
// recurses as deep as the patch and base share maps, so mergeAndPreview checks the patch against
// the JSON caps first.
Json deepMergeWidgetMaps(const Json &base, const Json &patch)
{
    Json result = base.is_object() ? base : Json::object();
    if (!patch.is_object())
        return result;
    for (const auto &[key, value] : patch.items()) {
        // A patch cannot remove a key this way. Nulls are skipped only at levels that are merged:
        // a map copied whole further down keeps the nulls inside it.
        if (value.is_null())
            continue;
        const auto existing = result.find(key);
        // A time range is left out of the merging because keys of the old range that the new one
        // lacks would otherwise survive beside it.
        const bool mergeable = value.is_object() && existing != result.end()
                               && existing->is_object() && key != timeRangeKey;
        if (mergeable) {
            *existing = deepMergeWidgetMaps(*existing, value);
            continue;
        }
        // This branch only logs. The list is replaced below like any other value, so a metric the
        // patch leaves out is gone from the result.
        if (key == "metrics" && value.is_array()) {
            const std::size_t baseCount =
                existing != result.end() && existing->is_array() ? existing->size() : 0;
            logging::getLogger().debug(
                QStringLiteral("_deepMergeMaps: Replacing metrics list at key \"%1\" (base: %2 "
                               "items, patch: %3 items)")
                    .arg(QString::fromStdString(key))
                    .arg(baseCount)
                    .arg(value.size()));
        }
        result[key] = value;
    }
    return result;
}

AiWidgetMerge mergeWidgetFromAiJson(const Json &patch,
                                    const TavroloWidgetSpecV2 &current,
                                    const agent::GeneratedWidgetValidator &validator)
{
    logPatch(patch);
    Json merged = deepMergeWidgetMaps(current.toMap(), patch);
    // Set after the merge so that the patch's own id and version cannot win, and before validation
    // so that the validator sees the final map.
    merged["id"] = current.id().toStdString();
    merged["version"] = TavroloWidgetSpecV2::version;
    logTimeRanges(QStringLiteral("Merged"), merged);
    const agent::WidgetValidation validation = validator.validateGeneratedWidgetV2(merged);
    if (!validation.valid)
        return {.rejection = validation.error, .widget = current};
    auto read = TavroloWidgetSpecV2::fromMap(merged);
    if (!read)
        return {.failure = read.error().toString(), .widget = current};
    if (read->data().as<widget_spec::MetricsQueryData>())
        logTimeRanges(QStringLiteral("Parsed"), read->toMap());
    return {.widget = agent::normalizeGeneratedWidgetTimeRanges(
                *read, QStringLiteral("add_widget_dialog_ai_merge"))};
}

} // namespace tavrolo::home_widget_add
