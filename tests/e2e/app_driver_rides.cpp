// The driver's ride steps: recorded rides imported through the palette, opened from its search
// and saved as routes.
#include "common/date_time.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/data/save_session.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/fixtures.h"
#include "tests/e2e/app_driver.h"
#include "tests/e2e/e2e_environment.h"
#include "tests/e2e/recorded_files.h"

#include <QLabel>
#include <QSet>

#include <algorithm>

namespace tavrolo::e2e {

namespace {
// The local days on which a stored training session starts.
QSet<QDate> daysWithStoredSessions()
{
    // Turns the stored start seconds into dates in the machine's time zone. Two sessions on one
    // day leave one entry, and an empty table gives an empty set.
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT start_time FROM training_sessions")));
    QSet<QDate> days;
    for (const auto &row : rows) {
        const auto &start = row.value(QStringLiteral("start_time"));
        // The column comes back as a variant. A value of another kind, such as a null start, is
        // passed over, since std::get would throw on it.
        if (std::holds_alternative<std::int64_t>(start))
            days.insert(common::DateTime::fromSecondsSinceEpoch(std::get<std::int64_t>(start))
                            .toLocal()
                            .date());
    }
    return days;
}

bool startsWithAny(const QStringList &notices, const QStringList &openings)
{
    return std::ranges::any_of(notices, [&](const QString &notice) {
        return std::ranges::any_of(
            openings, [&](const QString &opening) { return notice.startsWith(opening); });
    });
}
} // namespace

// Steps back from latest one day at a time until a day is free. With sessions on Friday and
// Thursday and a latest of Friday, it gives Wednesday; a free latest is returned as it is. The
// store is read once, so the loop takes at most as many steps as there are taken days.
QDate dayWithNoStoredSession(QDate latest)
{
    const QSet<QDate> taken = daysWithStoredSessions();
    QDate day = latest;
    while (taken.contains(day))
        day = day.addDays(-1);
    return day;
}

// True for a file the store did not hold before. The notice that the session is already there ends
// the wait as well but yields false, unlike in haveRecordedRideOn, where either notice will do.
bool importNewSession(const QString &path)
{
    // Recording starts before the import, so a notice shown while the palette is still at work is
    // not missed.
    const NoticeRecorder notices;
    if (path.isEmpty() || !importFileFromThePalette(path))
        return false;
    const QString imported = QStringLiteral("Session imported successfully");
    // An error notice ends the wait early, so a failed import does not use up the thirty seconds;
    // the return below then tells success from failure.
    const bool told = waitUntil(
        [&] {
            return startsWithAny(notices.notices(),
                                 {imported, QStringLiteral("This session is already imported")})
                   || !notices.errorNotices().isEmpty();
        },
        30s);
    return told && startsWithAny(notices.notices(), {imported});
}

// Any stored session on the day is enough, whatever file it came from; the recorded ride is
// imported just when the day is empty.
bool haveRideOn(QDate day)
{
    if (daysWithStoredSessions().contains(day))
        return true;
    const bool stored = importNewSession(recordedFitMovedTo(
        recordedRide,
        day,
        homeFolder() + QStringLiteral("/ride-") + day.toString(Qt::ISODate) + u".fit"));
    dismissOverlays();
    return stored;
}

bool haveRideYesterday()
{
    return haveRideOn(QDate::currentDate().addDays(-1));
}

// Imports the recorded ride without asking the store first, so a different session on that day
// does not count as success. A second call for the same day still gives true when the application
// answers that the session is already imported.
bool haveRecordedRideOn(QDate day)
{
    const QString copy = recordedFitMovedTo(recordedRide,
                                            day,
                                            homeFolder() + QStringLiteral("/recorded-ride-")
                                                + day.toString(Qt::ISODate) + u".fit");
    const NoticeRecorder notices;
    if (copy.isEmpty() || !importFileFromThePalette(copy))
        return false;
    const QStringList stored = {QStringLiteral("Session imported successfully"),
                                QStringLiteral("This session is already imported")};
    const bool told = waitUntil(
        [&] {
            return startsWithAny(notices.notices(), stored) || !notices.errorNotices().isEmpty();
        },
        30s);
    dismissOverlays();
    return told && startsWithAny(notices.notices(), stored);
}

// Climbs from the widget through its parents and gives the nearest one whose object name opens
// with window_window_, which may be the widget itself. A null argument skips the loop and gives
// null.
QWidget *detailWindowOf(QWidget *inside)
{
    for (QWidget *widget = inside; widget; widget = widget->parentWidget()) {
        if (widget->objectName().startsWith(u"window_window_"))
            return widget;
    }
    return nullptr;
}

// The query sets no order, so with several sessions on one day the first row returned wins.
std::optional<std::pair<QString, QDateTime>> storedSessionOn(QDate day)
{
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    const database::ResultRows rows = testing::awaitTask(
        database->customSelect(QStringLiteral("SELECT id, start_time FROM training_sessions")));
    for (const auto &row : rows) {
        const auto &id = row.value(QStringLiteral("id"));
        const auto &start = row.value(QStringLiteral("start_time"));
        if (!std::holds_alternative<QString>(id) || !std::holds_alternative<std::int64_t>(start))
            continue;
        // fromSecsSinceEpoch gives local time, so the date compared is the local day, the same
        // measure daysWithStoredSessions uses.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(std::get<std::int64_t>(start));
        if (at.date() == day)
            return std::pair{std::get<QString>(id), at};
    }
    return std::nullopt;
}

bool deleteStoredSession(const QString &sessionId)
{
    auto &registry = runtime::ServiceRegistry::instance();
    const auto database = registry.find<database::TavroloDatabase>();
    try {
        testing::awaitTask(training::deleteTrainingSession(*database, registry, sessionId));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QWidget *openStoredRide(QDate day)
{
    const auto ride = storedSessionOn(day);
    // Read before the page opens: afterwards the settings could have arrived in the meantime, and
    // the page's rebuild over them would go unnoticed.
    const bool settingsIn = athleteSettingsLoaded();
    if (!ride || !runPaletteCommand(QStringLiteral("Cycling"), ride->first))
        return nullptr;
    if (!waitForWidget(QStringLiteral("session_title"))
        || !waitForWidget(QStringLiteral("laps_table")))
        return nullptr;
    letSessionPageSettle(settingsIn);
    return detailWindowOf(visibleWidget(QStringLiteral("session_title")));
}

QWidget *openImportedSession(const QString &path)
{
    const NoticeRecorder notices;
    if (!importFileFromThePalette(path))
        return nullptr;
    // A journey before may have stored the file already: its notice offers the page all the same.
    if (!notices.waitForStoredSession())
        return nullptr;
    QWidget *view = waitForWidget(QStringLiteral("toast-action"));
    if (!view)
        return nullptr;
    const bool settingsIn = athleteSettingsLoaded();
    click(view);
    QWidget *title = waitForWidget(QStringLiteral("session_title"));
    if (!title || !waitForWidget(QStringLiteral("laps_table")))
        return nullptr;
    letSessionPageSettle(settingsIn);
    // This is the top-level window that holds the title, where openStoredRide gives the nearest
    // ancestor with a detail window's name.
    return title->window();
}

bool athleteSettingsLoaded()
{
    // tryFind keeps this usable while the notifier is not registered; the answer is then false.
    // Settings that were loaded once but are loading again count as not in.
    const auto athlete =
        runtime::ServiceRegistry::instance().tryFind<settings::AthleteSettingsNotifier>();
    return athlete && athlete->isLoaded() && !athlete->isLoading();
}

void letSessionPageSettle(bool settingsWereIn)
{
    // The wait's result is dropped: should the settings not come in time, the page still gets its
    // wait for a still screen.
    if (!settingsWereIn)
        waitUntil(athleteSettingsLoaded);
    // The page's rebuild over the settings and its sections' own reads end in their repaints.
    waitForStillScreen(300ms, 3s);
}

QWidget *openYesterdaysRide()
{
    return haveRideYesterday() ? openStoredRide(QDate::currentDate().addDays(-1)) : nullptr;
}

bool haveEveningLoopRoute()
{
    const QString name = QStringLiteral("Evening loop");
    const auto database = runtime::ServiceRegistry::instance().find<database::TavroloDatabase>();
    // The store says whether an earlier journey saved it; the list then shows it once loaded.
    if (!testing::awaitTask(
             database->customSelect(QStringLiteral("SELECT id FROM saved_routes WHERE name = ?"),
                                    {name}))
             .empty())
        return openMyRoutes() && waitUntil([&] { return routeTile(name) != nullptr; });
    // The recorded ride on a day of its own, so that no other journey's session stands in for it.
    const QDate day = dayWithNoStoredSession(QDate::currentDate().addDays(-1));
    if (!haveRideOn(day))
        return false;
    // A route an earlier journey saved from this track under another name makes the ride's page
    // offer that route instead of saving one: such routes are taken out of the store first.
    if (const auto ride = storedSessionOn(day)) {
        const database::ResultRows routes = testing::awaitTask(database->customSelect(
            QStringLiteral(
                "SELECT DISTINCT route_id FROM route_session_matches WHERE session_id = ?"),
            {ride->first}));
        for (const auto &row : routes) {
            // One bound id serves both statements. The matches go before the route they point to,
            // so no match names a deleted route between the two.
            const std::vector<database::SqlValue> route{row.value(QStringLiteral("route_id"))};
            (void)testing::awaitTask(database->customStatement(
                QStringLiteral("DELETE FROM route_session_matches WHERE route_id = ?"), route));
            (void)testing::awaitTask(database->customStatement(
                QStringLiteral("DELETE FROM saved_routes WHERE id = ?"), route));
        }
    }
    if (!openStoredRide(day))
        return false;
    QWidget *save = waitForWidget(QStringLiteral("Save as My Route"));
    if (!save)
        return false;
    click(save);
    QWidget *field = waitForWidget(QStringLiteral("route-name-field"));
    if (!field)
        return false;
    typeInto(field, name);
    const NoticeRecorder notices;
    clickWhenShown(QStringLiteral("route-save-confirm"));
    const bool saved =
        notices.waitFor(QStringLiteral("Route saved: \"Evening loop\" saved to My Routes"));
    closeDetailWindows();
    return saved && openMyRoutes() && waitUntil([&] { return routeTile(name) != nullptr; });
}

// Compares the whole text of visible labels at any depth under root. The first match is returned,
// and hidden labels with the same words are passed over.
QLabel *labelReading(QWidget *root, const QString &text)
{
    for (auto *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

} // namespace tavrolo::e2e
