/*
 * Turns a widget's table presentation into the editor's settings and writes those settings out as
 * a JSON map or as one line of text. Edits go through copies, so the object they start from stays
 * unchanged. Absent optional settings stay visible as null in both outputs.
 */
#include "ui_kit/content_widgets/data_table_configuration.h"

#include <QStringList>

namespace tavrolo::content_widgets {

namespace {

QString orderTypeName(widget_spec::OrderType type)
{
    // The size is passed along, so the name's characters need no terminating null.
    const auto name = widget_spec::enumName(type);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

template<typename T, typename Text>
QString optionalText(const std::optional<T> &value, Text text)
{
    return value ? text(*value) : QStringLiteral("null");
}

} // namespace

DataTableConfiguration
DataTableConfiguration::fromPresentation(const widget_spec::TablePresentation &presentation)
{
    return {.columns = presentation.columns,
            .maxItems = presentation.maxItems,
            .orderBy = presentation.orderBy,
            .orderType = presentation.orderType,
            .showTags = presentation.showTags};
}

nlohmann::ordered_json DataTableConfiguration::toMap() const
{
    // The ordered JSON type keeps keys in insertion order, so the order of the assignments below
    // is the order of the output.
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    // Set before the loop so that a table without columns still gives an empty array.
    map["columns"] = nlohmann::ordered_json::array();
    for (const QString &column : columns)
        map["columns"].push_back(column.toStdString());
    map["maxItems"] = maxItems ? nlohmann::ordered_json(*maxItems) : nullptr;
    map["orderBy"] = orderBy ? nlohmann::ordered_json(orderBy->toStdString()) : nullptr;
    map["orderType"] =
        orderType ? nlohmann::ordered_json(orderTypeName(*orderType).toStdString()) : nullptr;
    map["showTags"] = showTags;
    return map;
}

DataTableConfiguration
DataTableConfiguration::copyWith(std::optional<std::vector<QString>> newColumns,
                                 std::optional<int> newMaxItems,
                                 std::optional<QString> newOrderBy,
                                 std::optional<widget_spec::OrderType> newOrderType,
                                 std::optional<bool> newShowTags) const
{
    DataTableConfiguration copy = *this;
    // A given but empty list counts as given and clears the columns; only nullopt keeps them.
    if (newColumns)
        copy.columns = std::move(*newColumns);
    if (newMaxItems)
        copy.maxItems = newMaxItems;
    if (newOrderBy)
        copy.orderBy = std::move(newOrderBy);
    if (newOrderType)
        copy.orderType = newOrderType;
    if (newShowTags)
        copy.showTags = *newShowTags;
    return copy;
}

QString DataTableConfiguration::toString() const
{
    const QStringList columnTexts(columns.begin(), columns.end());
    // The multi-argument arg() fills all places in one pass, so a column name that itself contains
    // "%2" is left as it is.
    return QStringLiteral("DataTableConfiguration(columns: [%1], maxItems: %2, orderBy: %3, "
                          "orderType: %4, showTags: %5)")
        .arg(columnTexts.join(QStringLiteral(", ")),
             optionalText(maxItems, [](int value) { return QString::number(value); }),
             optionalText(orderBy, [](const QString &value) { return value; }),
             optionalText(orderType, orderTypeName),
             showTags ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace tavrolo::content_widgets
