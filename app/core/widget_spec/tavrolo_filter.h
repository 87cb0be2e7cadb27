#pragma once

#include "common/uuid.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavrolo::widget_spec {

/// How each row's value is compared with a filter's values.
enum class QuerableItemFilterComparison {
    LessThan,
    MoreThan,
    Equal,
    NotEqual,
    LessThanOrEqual,
    MoreThanOrEqual,
};

template<>
struct EnumInfo<QuerableItemFilterComparison> : EnumNames<"QuerableItemFilterComparison",
                                                          "lessThan",
                                                          "moreThan",
                                                          "equal",
                                                          "notEqual",
                                                          "lessThanOrEqual",
                                                          "moreThanOrEqual">
{};

/// The symbol that stands for a comparison in JSON and in the filter editor ("<=").
[[nodiscard]] QString
getQuerableItemFilterComparisonString(QuerableItemFilterComparison comparison);

/// The comparison whose symbol is exactly text (no trimming), or none.
[[nodiscard]] std::optional<QuerableItemFilterComparison>
getQuerableItemFilterComparisonFromString(QStringView text);

/// Filter lists read from outside hold at most this many filters.
inline constexpr std::size_t maxFilterCount = 64;

/// One condition on a metric or data field: "this metric is less than these values".
struct TavroloFilter
{
    /// A filter read from outside holds at most this many values.
    static constexpr std::size_t maxValueCount = 256;

    /// The metric variable (domain.metric) or data field the condition applies to.
    QString metric{};
    QuerableItemFilterComparison comparison = QuerableItemFilterComparison::LessThan;
    /// Texts or numbers (booleans and null are kept too), as read.
    std::vector<Json> values{};
    /// Identity within its document: a new time-based UUID when created without one.
    QString id = common::generateUuidV1();

    /// A filter with a new id, comparison lessThan, no subject and no values.
    [[nodiscard]] static TavroloFilter empty();

    /// Fails on a comparison that is missing, not a text or not a known symbol (the message is
    /// then "Invalid comparison string: " and the text), on an id that is not a text, and on a
    /// value that is a list or a map, and on more than maxValueCount values.
    [[nodiscard]] static ReadResult<TavroloFilter> fromMap(const Json &map);
    /// Writes the subject under both "metric" and "dataField" and every value as its text.
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;

    template<typename Change>
    [[nodiscard]] TavroloFilter copyWith(Change &&change) const
    {
        TavroloFilter copy = *this;
        change(copy);
        return copy;
    }

    [[nodiscard]] QString toString() const;

    /// Values compare in order, numbers by value (5 equals 5.0).
    bool operator==(const TavroloFilter &other) const;
};

std::size_t qHash(const TavroloFilter &filter, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
