/*
 * Converts a dashboard widget to and from its JSON map, and makes changed copies, a short text
 * form and a hash of it. Reading starts from a default widget and fills it field by field through
 * one FieldReader, whose failure is checked once at the end. Layout, data, presentation, content,
 * time range and filters are read, written and hashed by their own types.
 */
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::widget_spec {

namespace {

// Lenient, unlike the other fields: a missing value, a non-string or an unknown name gives
// Visualization and reports no failure, because the reader only hands over the raw value.
WidgetKind readKind(const Json *value)
{
    if (value == nullptr || !value->is_string())
        return WidgetKind::Visualization;
    return enumFromExactName<WidgetKind>(value->get_ref<const std::string &>())
        .value_or(WidgetKind::Visualization);
}

} // namespace

// Larger arguments are taken by value and moved into place. The initialisers follow the
// declaration order of the members, where content comes before the time range, not the parameter
// order.
TavroloWidgetSpecV2::TavroloWidgetSpecV2(QString id,
                                         QString title,
                                         WidgetKind kind,
                                         WidgetLayout layout,
                                         WidgetData data,
                                         WidgetPresentation presentation,
                                         TavroloTimeRange timeRange,
                                         std::optional<WidgetContent> content,
                                         std::vector<TavroloFilter> filters)
    : m_id(std::move(id))
    , m_title(std::move(title))
    , m_kind(kind)
    , m_layout(layout)
    , m_data(std::move(data))
    , m_presentation(std::move(presentation))
    , m_content(std::move(content))
    , m_timeRange(std::move(timeRange))
    , m_filters(std::move(filters))
{}

ReadResult<TavroloWidgetSpecV2> TavroloWidgetSpecV2::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    TavroloWidgetSpecV2 spec;
    spec.m_id = fields.text("id").value_or(QString());
    spec.m_title = fields.text("title").value_or(QString());
    spec.m_kind = readKind(fields.find("kind"));
    spec.m_layout =
        fields.map<WidgetLayout>("layout", WidgetLayout::fromMap).value_or(WidgetLayout{});
    // Without the key, the data of the default-constructed widget stays as it is; the presentation
    // below is treated alike.
    if (fields.find("data") != nullptr)
        spec.m_data = fields.map<WidgetData>("data", WidgetData::fromMap).value_or(WidgetData{});
    if (fields.find("presentation") != nullptr)
        spec.m_presentation =
            fields.map<WidgetPresentation>("presentation", WidgetPresentation::fromMap)
                .value_or(WidgetPresentation{});
    // Stays optional, so a widget without content is told apart from one whose text is empty.
    spec.m_content = fields.map<WidgetContent>("content", WidgetContent::fromMap);
    spec.m_timeRange = fields.map<TavroloTimeRange>("timeRange", TavroloTimeRange::fromMap)
                           .value_or(TavroloTimeRange{});
    spec.m_filters =
        fields.mapList<TavroloFilter>("filters", TavroloFilter::fromMap, maxFilterCount);
    // Fields that failed may hold defaults at this point, so the widget must not be returned
    // before this check.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return spec;
}

Json TavroloWidgetSpecV2::toMap() const
{
    Json map = Json::object();
    // Room for every key up front: a growing map copies the members written so far.
    map.get_ref<Json::object_t &>().reserve(10);
    // The ten reserved places count the optional content key; a further key should raise that
    // number.
    map["version"] = version;
    map["id"] = m_id.toStdString();
    map["title"] = m_title.toStdString();
    map["kind"] = std::string(enumName(m_kind));
    map["layout"] = m_layout.toMap();
    map["data"] = m_data.toMap();
    map["presentation"] = m_presentation.toMap();
    if (m_content)
        map["content"] = m_content->toMap();
    map["timeRange"] = m_timeRange.toMap();
    map["filters"] = toMapList(m_filters);
    return map;
}

// Changes arrives by value, so its strings, lists and nested parts can be moved into the copy
// without touching the caller's object, unless the caller moved it in.
TavroloWidgetSpecV2 TavroloWidgetSpecV2::copyWith(Changes changes) const
{
    TavroloWidgetSpecV2 copy = *this;
    if (changes.id)
        copy.m_id = std::move(*changes.id);
    if (changes.title)
        copy.m_title = std::move(*changes.title);
    if (changes.layout)
        copy.m_layout = *changes.layout;
    if (changes.data)
        copy.m_data = std::move(*changes.data);
    if (changes.presentation)
        copy.m_presentation = std::move(*changes.presentation);
    // The optional is moved as a whole because the member is optional too. The test above keeps an
    // empty change from clearing existing content.
    if (changes.content)
        copy.m_content = std::move(changes.content);
    if (changes.timeRange)
        copy.m_timeRange = std::move(*changes.timeRange);
    if (changes.filters)
        copy.m_filters = std::move(*changes.filters);
    return copy;
}

QString TavroloWidgetSpecV2::toString() const
{
    // All three texts go into one arg call, so a title or id containing something like %2 is not
    // taken for a marker.
    return QStringLiteral("TavroloWidgetSpecV2(id: %1, title: %2, view: %3)")
        .arg(m_id, m_title, enumTextForm(view()));
}

// Must cover no more than the defaulted operator== compares. Missing content adds 0, and filters
// are folded in order because their order counts for equality.
std::size_t qHash(const TavroloWidgetSpecV2 &spec, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(spec.id()));
    seed = hashCombine(seed, qHash(spec.title()));
    seed = hashCombine(seed, std::size_t(spec.kind()));
    seed = hashCombine(seed, qHash(spec.layout()));
    seed = hashCombine(seed, qHash(spec.data()));
    seed = hashCombine(seed, qHash(spec.presentation()));
    seed = hashCombine(seed, spec.content() ? qHash(*spec.content()) : 0);
    seed = hashCombine(seed, qHash(spec.timeRange()));
    for (const TavroloFilter &filter : spec.filters())
        seed = hashCombine(seed, qHash(filter));
    return seed;
}

} // namespace tavrolo::widget_spec
