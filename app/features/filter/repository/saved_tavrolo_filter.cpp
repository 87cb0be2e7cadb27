/*
 * Converts saved filters to and from JSON. Writing goes from toJson through toMap to
 * filtersToJson, and reading from fromMap to filtersFromJson; the two list functions also work
 * alone on a bare list. Bad input on the reading side comes back as a failure whose text names the
 * spot, without a partial result.
 */
#include "features/filter/repository/saved_tavrolo_filter.h"

#include "core/usecases/versionable.h"

namespace tavrolo::filter {

nlohmann::ordered_json filtersToJson(const std::vector<widget_spec::TavroloFilter> &filters)
{
    // Starts as an explicit array, so that no filters give [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const widget_spec::TavroloFilter &filter : filters)
        list.push_back(filter.toMap());
    return list;
}

common::Result<std::vector<widget_spec::TavroloFilter>, QString>
filtersFromJson(const nlohmann::ordered_json &list)
{
    if (!list.is_array())
        return common::Failure<QString>{QStringLiteral("filters: not a list")};
    std::vector<widget_spec::TavroloFilter> filters;
    filters.reserve(list.size());
    // Stops at the first bad element and drops those already read: for a valid map followed by the
    // number 5 the error is "filters[1]: not a map".
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_object())
            return common::Failure<QString>{
                QStringLiteral("filters[%1]: not a map").arg(static_cast<qsizetype>(i))};
        auto read = widget_spec::TavroloFilter::fromMap(list[i]);
        if (read.isFailure())
            return common::Failure<QString>{
                QStringLiteral("filters[%1]: ").arg(static_cast<qsizetype>(i))
                + read.errorOrNull()->toString()};
        filters.push_back(*read.dataOrNull());
    }
    return common::Success<std::vector<widget_spec::TavroloFilter>>{std::move(filters)};
}

nlohmann::ordered_json SavedTavroloFilter::toMap() const
{
    nlohmann::ordered_json map = {
        {"id", id.toStdString()},
        {"name", name.toStdString()},
        {"filters", filtersToJson(filters)},
    };
    const nlohmann::ordered_json version = usecases::versionToMap(*this);
    // Added after the three main keys, and so written behind them, since ordered_json keeps the
    // order of insertion.
    for (const auto &[key, value] : version.items())
        map[key] = value;
    return map;
}

QString SavedTavroloFilter::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

common::Result<SavedTavroloFilter, QString>
SavedTavroloFilter::fromMap(const nlohmann::ordered_json &map)
{
    using Fail = common::Failure<QString>;
    if (!map.is_object())
        return Fail{QStringLiteral("a saved filter is not a map")};
    const auto id = map.find("id");
    const auto name = map.find("name");
    const auto filters = map.find("filters");
    // The types are checked before get<std::string>() below, which throws on a value that is not a
    // text.
    if (id == map.end() || !id->is_string())
        return Fail{QStringLiteral("id: missing or not a text")};
    if (name == map.end() || !name->is_string())
        return Fail{QStringLiteral("name: missing or not a text")};
    if (filters == map.end() || !filters->is_array())
        return Fail{QStringLiteral("filters: missing or not a list")};
    auto readFilters = filtersFromJson(*filters);
    if (readFilters.isFailure())
        return Fail{*readFilters.errorOrNull()};
    auto version = usecases::parseVersion(map);
    if (version.isFailure())
        return Fail{*version.errorOrNull()};
    const usecases::VersionFields fields = *version.dataOrNull();
    // Filled by position in the order of the struct's fields: updatedAt comes before createdAt,
    // and as both have the same type a swap would still compile.
    return common::Success<SavedTavroloFilter>{
        SavedTavroloFilter{QString::fromStdString(id->get<std::string>()),
                           QString::fromStdString(name->get<std::string>()),
                           *readFilters.dataOrNull(),
                           fields.fileVersion,
                           fields.updatedAt,
                           fields.createdAt}};
}

} // namespace tavrolo::filter
