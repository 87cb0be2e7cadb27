#pragma once

#include "core/widget_spec/tavrolo_filter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrolo::filter_editor {

/// The parts of a filter text such as "training.type = running,cycling".
struct ParsedFilterText
{
    QString metric;
    widget_spec::QuerableItemFilterComparison comparison =
        widget_spec::QuerableItemFilterComparison::Equal;
    QStringList values;
};

/// The operators the one-line syntax reads and writes, in the order they are offered.
[[nodiscard]] const QStringList &filterTextOperators();

/// True when text contains one of "=", "!=", "<", ">".
[[nodiscard]] bool containsFilterOperator(const QString &text);

/// The text split at every operator occurrence ("x >= 5" gives three parts).
[[nodiscard]] QStringList splitAtFilterOperators(const QString &text);

/// A field, exactly one operator and a value part of at least two characters whose comma
/// pieces are not blank.
[[nodiscard]] bool isValidFilter(const QString &text);

/// The field, operator and values of a text with exactly one operator. White space is dropped
/// only around the field, the operator and each comma piece, so "Long run" stays one value.
/// Lists are read only with "=" and "!="; with "<" and ">" the value part is one value.
[[nodiscard]] std::optional<ParsedFilterText> parseFilterText(const QString &text);

/// The filter Enter commits without the pattern check: a "<" or ">" comparison of a field of
/// words joined by dots with a number ("training.distance > 5").
[[nodiscard]] std::optional<ParsedFilterText> parseNumericComparison(const QString &text);

/// Puts a chosen value into text: after the last comma of an "=" or "!=" list, else in place
/// of the whole value part.
[[nodiscard]] QString applyFilterValueSuggestion(const QString &text, const QString &suggestion);

/// Replaces the value part after the first operator by suggestion, keeping the operator
/// spaced when it was spaced.
[[nodiscard]] QString replaceFilterValue(const QString &text, const QString &suggestion);

/// The values of a filter as texts (numbers in their shortest form).
[[nodiscard]] QStringList filterValueTexts(const widget_spec::TavroloFilter &filter);

/// The one-line text of a filter: "metric op value" or "metric op a,b" for "=" and "!=" lists.
[[nodiscard]] QString filterToText(const widget_spec::TavroloFilter &filter);

/// True for decimal notation with an optional sign, fraction and exponent ("-1.5e3").
[[nodiscard]] bool readsAsDecimalNumber(const QString &text);

/// The comma pieces of a value list, trimmed, blank pieces dropped.
[[nodiscard]] QStringList splitValueList(const QString &valuePart);

/// A new filter (new id) of parsed parts.
[[nodiscard]] widget_spec::TavroloFilter makeFilter(const ParsedFilterText &parsed);

} // namespace tavrolo::filter_editor
