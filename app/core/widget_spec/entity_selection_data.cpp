/*
 * Reads, writes, compares and hashes a selection of stored entities. fromMap() sends every field
 * through one FieldReader, and the two helpers record their own type errors in it, so a single
 * check after all fields decides between data and failure. Optional parts keep the difference
 * between missing and empty through reading and writing. Comparison and hashing treat the free
 * options as JSON values instead of text.
 */
#include "core/widget_spec/entity_selection_data.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

namespace tavrolo::widget_spec {

namespace {

// Nothing is returned both for a missing key and for a wrong type; only the failure recorded in
// the reader tells them apart, so the caller must check it. An empty list gives an empty vector,
// not nothing.
std::optional<std::vector<QString>> readEntityIds(internal::FieldReader &fields)
{
    const Json *ids = fields.find("entityIds");
    if (ids == nullptr)
        return std::nullopt;
    if (!ids->is_array()) {
        fields.fail({QStringLiteral("entityIds"),
                     QStringLiteral("Expected a list, got ") + internal::jsonTypeName(*ids)});
        return std::nullopt;
    }
    std::vector<QString> texts;
    texts.reserve(ids->size());
    for (const Json &id : *ids)
        texts.push_back(internal::jsonValueText(id));
    return texts;
}

// Follows the same contract as readEntityIds(): a missing key is fine, another JSON type leaves a
// failure in the reader. The map is copied out whole, without looking at its entries.
std::optional<Json> readOptions(internal::FieldReader &fields)
{
    const Json *options = fields.find("options");
    if (options == nullptr)
        return std::nullopt;
    if (!options->is_object()) {
        fields.fail({QStringLiteral("options"),
                     QStringLiteral("Expected a map, got ") + internal::jsonTypeName(*options)});
        return std::nullopt;
    }
    return *options;
}

} // namespace

ReadResult<EntitySelectionData> EntitySelectionData::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    EntitySelectionData data{
        .source = fields.text("source").value_or(QString()),
        .entityIds = readEntityIds(fields),
        .filters = fields.mapList<TavroloFilter>("filters", TavroloFilter::fromMap, maxFilterCount),
        .timeRange = fields.map<TavroloTimeRange>("timeRange", TavroloTimeRange::fromMap),
        .options = readOptions(fields),
    };
    // This check has to come after the last field, since a helper that failed has returned an
    // ordinary empty value. The data built so far is then discarded.
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return data;
}

Json EntitySelectionData::toMap() const
{
    Json map = Json::object();
    map["type"] = "entitySelection";
    map["source"] = source.toStdString();
    // A present but empty list is still written as [], so it reads back as present. Filters, in
    // contrast, are not optional and are written even when there are none.
    if (entityIds) {
        Json ids = Json::array();
        for (const QString &id : *entityIds)
            ids.push_back(id.toStdString());
        map["entityIds"] = std::move(ids);
    }
    map["filters"] = toMapList(filters);
    if (timeRange)
        map["timeRange"] = timeRange->toMap();
    if (options)
        map["options"] = *options;
    return map;
}

bool EntitySelectionData::operator==(const EntitySelectionData &other) const
{
    // Comparing has_value() first makes both dereferences valid: they are reached only when both
    // sides hold options. Two missing options count as equal.
    const bool optionsEqual = options.has_value() == other.options.has_value()
                              && (!options || internal::jsonEquals(*options, *other.options));
    return source == other.source && entityIds == other.entityIds && filters == other.filters
           && timeRange == other.timeRange && optionsEqual;
}

std::size_t qHash(const EntitySelectionData &data, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(data.source));
    // Missing and empty ids add nothing and so hash alike, though operator== tells them apart;
    // that is a permitted collision.
    if (data.entityIds) {
        for (const QString &id : *data.entityIds)
            seed = hashCombine(seed, qHash(id));
    }
    for (const TavroloFilter &filter : data.filters)
        seed = hashCombine(seed, qHash(filter));
    seed = hashCombine(seed, data.timeRange ? qHash(*data.timeRange) : 0);
    return hashCombine(seed, data.options ? internal::jsonHash(*data.options) : 0);
}

} // namespace tavrolo::widget_spec
