#pragma once

#include <QString>
#include <QStringView>

namespace tavrolo::kit_core {

/// Tells whether the interface reads in Finnish. The application installs it with its language
/// choice; the library's own texts read in English while none is installed.
using FinnishTextsQuery = bool (*)();

/// Installs the process-wide query (nullptr: none).
void setFinnishTextsQuery(FinnishTextsQuery query);

/// Whether the installed query says the interface reads in Finnish.
[[nodiscard]] bool kitTextsFinnish();

/// One of the library's own texts: the Finnish one when the interface reads in Finnish, else the
/// English one.
[[nodiscard]] QString kitText(QStringView english, QStringView finnish);

/// A stored field's name as a user reads it ("distance" → "Distance", in Finnish "Matka"); a
/// field without Finnish words reads as its humanised key in both languages.
[[nodiscard]] QString shownFieldName(const QString &key);

/// The shown name of a variable's field ("training.distance" → "Distance", "Matka").
[[nodiscard]] QString shownVariableFieldName(QStringView variable);

} // namespace tavrolo::kit_core
