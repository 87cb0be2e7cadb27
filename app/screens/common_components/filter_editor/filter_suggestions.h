#pragma once

#include <QString>
#include <QStringList>

namespace tavrolo::filter_editor {

/// What the suggestion box offers for a field text.
struct SuggestionRequest
{
    enum class Kind {
        /// Variable names that contain the text.
        MetricNames,
        /// The four operators, after a field and a space.
        Operators,
        /// The distinct values of `metric`.
        Values,
        /// Nothing: the text holds more than one operator.
        Nothing,
    };
    Kind kind = Kind::Nothing;
    QString metric;
};

[[nodiscard]] SuggestionRequest suggestionRequestFor(const QString &text);

/// The variables whose lower-case form contains the lower-case text, first occurrence only.
[[nodiscard]] QStringList matchingVariableNames(const QString &text, const QStringList &variables);

/// The list without repeats, in first-seen order.
[[nodiscard]] QStringList withoutDuplicates(const QStringList &texts);

/// The lines the box shows: the list without the text "null".
[[nodiscard]] QStringList shownSuggestions(const QStringList &suggestions);

} // namespace tavrolo::filter_editor
