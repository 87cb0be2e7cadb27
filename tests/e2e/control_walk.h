#pragma once

// The pieces of the walk over every control: where a control stands, the effect it names and
// the row of the walk's table that joins them.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tavrolo::home {
class HomePageController;
}

namespace tavrolo::e2e::every_control {

/// What a pressed control is to show; `shows` holds once it did.
struct Effect
{
    QString what;
    std::function<bool()> shows;
};

/// One control of the walk.
struct ControlRow
{
    QString control;
    // Brings the control on screen: opens its page, its menu or its dialog.
    std::function<bool()> reach;
    // Presses it as a user does; false when the control is not offered.
    std::function<bool()> press;
    Effect effect;
    // Not empty: the control is known not to act yet, for the reason given; it is skipped.
    QString knownFault;
    // When set and false, what holds the control is not offered now (a saved route is viewed,
    // not saved): the row is passed over and named.
    std::function<bool()> offered = {};
};

[[nodiscard]] std::shared_ptr<home::HomePageController> homeController();

/// The newest stored copy of the recorded ride within the last weeks, or empty.
[[nodiscard]] QString recentRideId();

/// Shows the dashboard named so with the bar's switcher; false when it did not show.
bool switchToDashboard(const QString &name);

/// The planning page in the view named so ("month", "week").
bool openPlanning(const QString &view);

/// Opens a menu with a click on the control named so and waits for its entries.
bool openMenuOf(const QString &objectName);

[[nodiscard]] Effect widgetShows(const QString &what, const QString &objectName);
[[nodiscard]] Effect closes(const QString &dialogPart);
[[nodiscard]] Effect menuOffers(const QString &label);
[[nodiscard]] Effect fileDialogOpens();
[[nodiscard]] Effect confirmationShows();
/// The walk empties the clipboard before each press.
[[nodiscard]] Effect clipboardHolds(const QString &what,
                                    std::function<bool(const QString &)> holds);
[[nodiscard]] Effect dialogShows();
[[nodiscard]] Effect planSelected();
[[nodiscard]] Effect detailWindowOpens();
/// More rows in the table (with its WHERE clause) than when the row was made.
[[nodiscard]] Effect storedMore(const QString &what, const QString &table);

/// Presses the visible widget named so; false when none is shown.
[[nodiscard]] std::function<bool()> pressWidget(const QString &objectName);
/// Presses the open menu's entry labelled so; false when none is shown.
[[nodiscard]] std::function<bool()> pressMenuEntry(const QString &label);
/// Reaches a place, then opens the menu of a control there.
[[nodiscard]] std::function<bool()> menuAt(std::function<bool()> place, const QString &menuButton);
/// Reaches a place, presses a control there, and waits for the dialog part it opens.
[[nodiscard]] std::function<bool()>
dialogAt(std::function<bool()> place, std::function<bool()> open, const QString &dialogPart);

} // namespace tavrolo::e2e::every_control
