#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace tavrolo::e2e {

/// Every text a user can read below the widget while it is shown: labels, buttons and their
/// tooltips, fields and their hints, the kit's dropdowns with their items, the metric pickers'
/// triggers, segmented controls, column chips, chart legends and the headers and cells of lists
/// and tables (with a row's painted second line).
[[nodiscard]] QStringList shownTexts(QWidget *root);

/// The texts that show an internal name instead of words: a catalogue key ("training.distance"),
/// an enumeration's case name ("lessThan", "fullScreen", "MONTH", "sum"), an integration key
/// ("garmin"), a sport as stored ("cycling") or a device profile's type name
/// ("GarminProduct.fenix5"); each with the name found.
[[nodiscard]] QStringList rawNamesAmong(const QStringList &texts);

/// The labels below `root` whose text hardly stands out from what is behind it in the main
/// window's picture (contrast ratio under the 4.5:1 of readable text), with their ratio.
/// Only the part of a label that is on screen counts. The screen is read again, once it stands
/// still, for up to ten seconds while any label reads faint.
[[nodiscard]] QStringList lowContrastTexts(QWidget *root);

} // namespace tavrolo::e2e
