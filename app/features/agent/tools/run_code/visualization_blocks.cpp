/*
 * Checks the chart payloads a program emits and turns the accepted ones into chat widget blocks.
 * Validation comes first and words its refusals for the program's writer; conversion then builds a
 * dataset, infers the kind of x axis, derives one series per plotted field and wraps it all in a
 * widget spec. The block builder validates each payload again before converting it, so the
 * conversion helpers can count on the shape the checks establish.
 */
#include "features/agent/tools/run_code/visualization_blocks.h"

#include "common/date_time.h"
#include "common/json_member.h"
#include "common/uuid.h"
#include "core/widget_spec/chart_presentation.h"
#include "core/widget_spec/inline_dataset_data.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <algorithm>
#include <array>
#include <map>

namespace tavrolo::agent_tools {
namespace {

using nlohmann::ordered_json;
using widget_spec::ArgbColor;
using widget_spec::GraphType;
using widget_spec::XAxisType;

// Opaque ARGB colours, handed out by series position to fields that give no usable colour of their
// own.
constexpr std::array<std::uint32_t, 5> seriesPalette = {
    0xFF2563EBU, 0xFFF97316U, 0xFF10B981U, 0xFF8B5CF6U, 0xFFEF4444U};

// A value's text as the checks read it; null and a missing value read as empty.
QString payloadText(const ordered_json *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // Other kinds read as their JSON text, so a numeric key 7 becomes "7" and counts as not empty.
    return QString::fromStdString(value->dump());
}

VisualizationArtifactValidationError artifactRefusal(QString message,
                                                     std::optional<QString> hint = {})
{
    return {std::move(message), std::move(hint)};
}

// The run_code colour rule, not the stored one: an integer is ARGB; a text loses its first "#",
// six digits become opaque, and anything that is not hexadecimal (a "0x" prefix too) is none.
std::optional<ArgbColor> runCodeColor(const ordered_json *value)
{
    if (!value)
        return std::nullopt;
    // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF, opaque white.
    if (value->is_number_integer())
        return ArgbColor{static_cast<std::uint32_t>(value->get<std::int64_t>())};
    if (!value->is_string())
        return std::nullopt;
    QString text = QString::fromStdString(value->get<std::string>());
    if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
        text.remove(hash, 1);
    // "#FF0000" has become "FF0000" by now and turns into "FFFF0000", opaque red. Text of any
    // other length keeps its digits as they are.
    if (text.size() == 6)
        text.prepend(QStringLiteral("FF"));
    // Digits only: Qt's own reader would take a "0x" prefix and a sign.
    const bool hexadecimal = std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    // Sixteen hexadecimal digits are the most 64 bits can hold, so the conversion below cannot
    // overflow. The cast after it keeps the last eight: "1FF00FF00" gives 0xFF00FF00.
    if (text.isEmpty() || text.size() > 16 || !hexadecimal)
        return std::nullopt;
    const qulonglong argb = text.toULongLong(nullptr, 16);
    return ArgbColor{static_cast<std::uint32_t>(argb)};
}

// The first row with a value in the x column decides for the whole chart, and later rows are not
// looked at. Given null and then "2024-01-05", the null is passed over and the date makes it a
// date axis. Text that is no date, a boolean, or a column without values gives categories.
XAxisType inferXAxisType(const std::vector<ordered_json> &rows, const QString &xField)
{
    const std::string key = xField.toStdString();
    for (const ordered_json &row : rows) {
        const ordered_json *value = common::jsonMember(row, key.c_str());
        if (!value || value->is_null())
            continue;
        if (value->is_number())
            return XAxisType::Record;
        if (value->is_string()
            && common::DateTime::tryParse(QString::fromStdString(value->get<std::string>())))
            return XAxisType::Date;
        return XAxisType::Category;
    }
    return XAxisType::Category;
}

// The dataset settles which fields become series and in what order; the payload is consulted only
// for each field's graph type and colour.
std::vector<widget_spec::ChartSeries> seriesOf(const ordered_json &payload,
                                               const widget_spec::InlineDatasetData &dataset)
{
    // Points into `payload`, so the map must not outlive it.
    std::map<QString, const ordered_json *> rawFields;
    if (const ordered_json *fields = common::jsonMember(payload, "fields");
        fields && fields->is_array()) {
        for (const ordered_json &field : *fields) {
            const ordered_json *key = common::jsonMember(field, "key");
            // `emplace` keeps the entry already there, so when two fields share a key the first
            // one supplies the type and colour.
            if (key && !key->is_null())
                rawFields.emplace(payloadText(key), &field);
        }
    }
    // The payload's own graph type is the fallback for every series and is itself a line when
    // missing. A field's own type wins over both.
    const GraphType defaultType = widget_spec::attemptToParseEnum<GraphType>(
                                      payload.value("graphType", ordered_json()), GraphType::Line)
                                      .value_or(GraphType::Line);
    std::vector<widget_spec::ChartSeries> series;
    for (const widget_spec::InlineField &field : dataset.fields) {
        if (field.key == dataset.xField)
            continue;
        // Counted from the series made so far, so the skipped x field leaves no gap: fields date,
        // hrv and steps with date on the x axis give hrv position 0 and steps position 1.
        const int position = int(series.size());
        const auto raw = rawFields.find(field.key);
        const ordered_json *rawField = raw == rawFields.end() ? nullptr : raw->second;
        widget_spec::ChartSeries one;
        one.key = field.key;
        one.graphType =
            widget_spec::attemptToParseEnum<GraphType>(
                rawField ? rawField->value("graphType", ordered_json()) : ordered_json(),
                defaultType)
                .value_or(defaultType);
        // The palette repeats after five series: position 5 takes 5 % 5 = 0, the first colour
        // again.
        one.color =
            runCodeColor(rawField ? common::jsonMember(*rawField, "color") : nullptr)
                .value_or(ArgbColor{seriesPalette[std::size_t(position) % seriesPalette.size()]});
        one.position = position;
        one.overrideThemeColor = true;
        series.push_back(std::move(one));
    }
    return series;
}

// Gives none when the dataset cannot be read or the title is neither text nor null. It may also
// throw, which the caller treats the same way.
std::optional<agent_chat::AssistantContentBlock> blockOf(const ordered_json &payload)
{
    // Only the parts that make up a dataset are copied. A missing one stays missing instead of
    // becoming null, and `fromMap` decides whether the rest is enough.
    ordered_json source = ordered_json::object();
    for (const char *key : {"fields", "rows", "xField"}) {
        if (const ordered_json *value = common::jsonMember(payload, key))
            source[key] = *value;
    }
    auto dataset = widget_spec::InlineDatasetData::fromMap(source);
    if (!dataset)
        return std::nullopt;
    const ordered_json *titleValue = common::jsonMember(payload, "title");
    if (titleValue && !titleValue->is_null() && !titleValue->is_string())
        return std::nullopt;
    // A missing or null title reads as empty and one of spaces becomes empty once trimmed, so all
    // three get the default title.
    QString title = payloadText(titleValue).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Generated visualization");

    widget_spec::ChartPresentation presentation;
    // The axis and the series are worked out while the dataset is still whole, because it is moved
    // into the spec further down.
    presentation.xAxisType = inferXAxisType(dataset->rows, dataset->xField);
    if (presentation.xAxisType == XAxisType::Category)
        presentation.xAxis = dataset->xField;
    presentation.series = seriesOf(payload, *dataset);
    widget_spec::WidgetLayout layout;
    layout.width = 5;
    layout.height = 4;
    const widget_spec::TavroloWidgetSpecV2 spec(common::generateUuidV4(),
                                                title,
                                                widget_spec::WidgetKind::Visualization,
                                                layout,
                                                std::move(*dataset),
                                                presentation,
                                                widget_spec::TavroloTimeRange{});
    // The id is read back from the spec, so the block and the map it carries agree on it. It is
    // generated on each call, so converting the same payload twice gives two different widgets.
    return agent_chat::AssistantWidgetContentBlock{spec.id(), spec.toMap()};
}

} // namespace

std::optional<VisualizationArtifactValidationError>
validateVisualizationArtifact(const ordered_json &payload)
{
    // The order of the checks matters: later ones look up members and walk lists that earlier ones
    // have shown to be there. Only the first broken rule is reported, so a payload with several
    // mistakes is corrected one at a time.
    if (!payload.is_object())
        return artifactRefusal(
            QStringLiteral("emit_visualization expects a Map<String, dynamic> payload."),
            QStringLiteral(
                "Pass a map with kind/title/xField/fields/rows (see the run_code guide)."));
    const ordered_json *kindValue = common::jsonMember(payload, "kind");
    // A missing or null kind means a chart. Any other value is compared as text, so the number 3
    // is refused as unsupported kind '3'.
    const QString kind =
        kindValue && !kindValue->is_null() ? payloadText(kindValue) : QStringLiteral("chart");
    if (kind != u"chart")
        return artifactRefusal(QStringLiteral("emit_visualization: unsupported kind '") + kind
                                   + QStringLiteral("'; only 'chart' is supported."),
                               QStringLiteral("Set 'kind': 'chart' (or omit it)."));
    const ordered_json *fields = common::jsonMember(payload, "fields");
    if (!fields || !fields->is_array())
        return artifactRefusal(
            QStringLiteral("emit_visualization: 'fields' must be a list of field definitions."),
            QStringLiteral("Use fields: [{'key': 'value', 'name': 'Value'}]."));
    if (fields->empty())
        return artifactRefusal(
            QStringLiteral("emit_visualization: 'fields' must contain at least one series."),
            QStringLiteral("Add a field, e.g. {'key': 'hrv', 'name': 'HRV'}."));
    for (const ordered_json &field : *fields) {
        if (!field.is_object() || payloadText(common::jsonMember(field, "key")).isEmpty())
            return artifactRefusal(QStringLiteral(
                "emit_visualization: each field must be a map with a non-empty 'key'."));
    }
    const QString xField = payloadText(common::jsonMember(payload, "xField"));
    if (xField.isEmpty())
        return artifactRefusal(
            QStringLiteral("emit_visualization: 'xField' must be a non-empty string "
                           "naming the x-axis column."),
            QStringLiteral("Set 'xField' to a row key, e.g. 'date'."));
    const ordered_json *rows = common::jsonMember(payload, "rows");
    if (!rows || !rows->is_array())
        return artifactRefusal(
            QStringLiteral("emit_visualization: 'rows' must be a list of data row maps."),
            QStringLiteral("Provide rows mapping the xField and series keys to values."));
    if (rows->empty())
        return artifactRefusal(
            QStringLiteral("emit_visualization: 'rows' must contain at least one data row."),
            QStringLiteral("Add at least one row mapping the xField and series keys."));
    // The x field never becomes a series, so a payload whose only field is 'date' with 'date' as
    // its x axis would give a chart with nothing drawn.
    const bool plotsASeries =
        std::any_of(fields->begin(), fields->end(), [&](const ordered_json &f) {
            return payloadText(common::jsonMember(f, "key")) != xField;
        });
    if (!plotsASeries)
        return artifactRefusal(
            QStringLiteral("emit_visualization: at least one field 'key' must differ "
                           "from xField '")
                + xField + QStringLiteral("' to plot a series."),
            QStringLiteral("Add a value field whose key is not the x-axis column."));
    return std::nullopt;
}

std::vector<agent_chat::AssistantContentBlock>
buildRunCodeVisualizationBlocks(const ordered_json &toolResult)
{
    std::vector<agent_chat::AssistantContentBlock> blocks;
    const ordered_json *payloads = common::jsonMember(toolResult, "visualizations");
    if (!payloads || !payloads->is_array())
        return blocks;
    for (const ordered_json &payload : *payloads) {
        // A value here is a refusal, not an acceptance. Skipping just that payload lets the others
        // through: three payloads with a bad second one give two blocks, in their original order.
        if (validateVisualizationArtifact(payload))
            continue;
        try {
            if (auto block = blockOf(payload))
                blocks.push_back(std::move(*block));
        } catch (const std::exception &) {
            // A payload that cannot be converted is skipped, as a refused one is.
        }
    }
    return blocks;
}

} // namespace tavrolo::agent_tools
