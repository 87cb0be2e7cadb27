#pragma once

#include "l10n/language.h"

#include <QString>

namespace tavrolo::metric_picker {

/// The texts the dropdown shows and hands to the picker sheet.
struct MetricPickerTexts
{
    QString searchLabel;
    QString searchHint;
    QString emptyTitle;
    QString emptyMessage;
    QString noMatchTitle;
    QString noMatchMessage;

    [[nodiscard]] static MetricPickerTexts of(l10n::Language language);
};

/// Title and message of an empty list: the no-match texts while the trimmed search text is not
/// empty, else the nothing-offered texts.
struct EmptyStateTexts
{
    QString title;
    QString message;
};

[[nodiscard]] EmptyStateTexts emptyStateTexts(const MetricPickerTexts &texts,
                                              const QString &searchText);

} // namespace tavrolo::metric_picker
