/*
 * Checks how a secondary window turns its JSON arguments into a route, a title and a body, first
 * through the rule functions alone and then through real widgets made by buildSubWindow. The
 * widget tests share the process-wide ServiceRegistry: what is registered there decides whether a
 * detail window leaves its loading column and whether a prepared view is found. What a test
 * registers must therefore be taken out again, by the fixture for the database and by the test
 * itself for the rest. The last test renders a detail window in both themes into one picture.
 */
#include "data/database/tavrolo_database.h"
#include "runtime/service_registry.h"
#include "screens/activity/ui/activity_details_with_query.h"
#include "shell/internal/service_rows.h"
#include "shell/sub_window_content.h"
#include "shell/sub_window_rules.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/window_shots.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::shell {
namespace {

using metric_query::DomainType;
using Route = SubWindowChoice::Route;

WindowArguments subWindowArguments(const char *json)
{
    WindowArguments window;
    window.isSecondaryWindow = true;
    // parse throws on malformed JSON, so a mistyped literal fails the test instead of giving empty
    // arguments.
    window.windowArgs = nlohmann::ordered_json::parse(json);
    // The id wins over the header, and with neither the windowId keeps its default.
    // {"id":"w2","header":"Laps"} gives "w2", {"header":"Run"} gives "Run". Both values must be
    // JSON text, as get<std::string>() throws on other types.
    if (window.windowArgs.contains("id"))
        window.windowId = QString::fromStdString(window.windowArgs["id"].get<std::string>());
    else if (window.windowArgs.contains("header"))
        window.windowId = QString::fromStdString(window.windowArgs["header"].get<std::string>());
    return window;
}

// Flattens the body variant for comparison. A body that is not a message becomes "<view>", which
// matches none of the expected messages, so a view returned by mistake shows up in the failure
// output.
QString subWindowText(const SubWindowBody &body)
{
    const auto *text = std::get_if<QString>(&body);
    return text ? *text : QStringLiteral("<view>");
}

TEST(SubWindowRulesTest, ArgumentsChooseTheRouteAndTheDomain)
{
    struct Case
    {
        const char *json;
        Route route;
        DomainType domain;
        const char *title;
    };

    // The Detail rows have both an id and a domainType; with only one of the two the route is
    // Registered. The domain is read only with its "DomainType." prefix: plain "sleep" falls back
    // to Training, yet the route stays Detail because the key is there. Without a header the title
    // is "Tavrolo Window".
    const Case cases[] = {
        {"{}", Route::MissingArguments, DomainType::Training, "Tavrolo Window"},
        {R"({"id":"w1","domainType":"DomainType.sleep"})",
         Route::Detail,
         DomainType::Sleep,
         "Tavrolo Window"},
        {R"({"id":"w1","domainType":"sleep"})",
         Route::Detail,
         DomainType::Training,
         "Tavrolo Window"},
        {R"({"id":"w1","domainType":"DomainType.body","header":"Weight"})",
         Route::Detail,
         DomainType::Body,
         "Weight"},
        {R"({"id":"w1","domainType":"DomainType.activity"})",
         Route::Detail,
         DomainType::Activity,
         "Tavrolo Window"},
        {R"({"header":"Run","domainType":"DomainType.training"})",
         Route::Registered,
         DomainType::Training,
         "Run"},
        {R"({"id":"w2"})", Route::Registered, DomainType::Training, "Tavrolo Window"},
    };
    for (const Case &c : cases) {
        const SubWindowChoice choice = chooseSubWindow(subWindowArguments(c.json));
        EXPECT_EQ(choice.route, c.route) << c.json;
        EXPECT_EQ(choice.domain, c.domain) << c.json;
        EXPECT_EQ(subWindowTitle(choice.header), QString::fromLatin1(c.title)) << c.json;
    }
}

TEST(SubWindowRulesTest, BodiesByDomainAndUnreadableData)
{
    using Json = std::optional<nlohmann::ordered_json>;

    struct Case
    {
        DomainType domain;
        Json data;
        const char *text;
    };

    // Missing data and unreadable data take different messages: std::nullopt gives "... is
    // required", while data of the wrong shape gives a text that starts with "Error: ". Sleep,
    // Sensing, Stress and Body answer without any data.
    const Case cases[] = {
        {DomainType::Training, std::nullopt, "Training session data is required"},
        {DomainType::Training,
         Json(nlohmann::ordered_json::array()),
         "Error: Training session data is not a map"},
        {DomainType::Training,
         Json(nlohmann::ordered_json::parse(R"({"duration":"long"})")),
         "Error: "},
        {DomainType::Sleep, std::nullopt, "Sleep details not implemented"},
        {DomainType::Sensing, std::nullopt, "Sensing details not implemented"},
        {DomainType::Stress, std::nullopt, "Stress details not implemented"},
        {DomainType::Body, std::nullopt, "Body details not implemented"},
        {DomainType::Activity, std::nullopt, "Activity data is required"},
        {DomainType::Activity,
         Json(nlohmann::ordered_json::parse(R"({"date":"yesterday"})")),
         "Error: \"yesterday\" is not an ISO 8601 date"},
        {DomainType::Activity,
         Json(nlohmann::ordered_json::parse(R"({"day":1})")),
         "Error: Activity data has no \"date\" text"},
    };
    for (const Case &c : cases) {
        // Only the start is compared, so the row with a textual duration pins the "Error: " prefix
        // and leaves the rest of the message free.
        EXPECT_TRUE(
            subWindowText(subWindowBody(c.domain, c.data)).startsWith(QString::fromUtf8(c.text)))
            << c.text << " got " << subWindowText(subWindowBody(c.domain, c.data)).toStdString();
    }
    // The day is taken as written, not converted to local time. 23:30 UTC on 1 March is already 2
    // March in a zone two hours ahead, but the window must still show 1 March.
    for (const char *date : {"2026-03-01", "2026-03-01T23:30:00", "2026-03-01T23:30:00.250Z"}) {
        // nlohmann reads a list of pairs that start with text as an object, so this is {"date":
        // ...} and not an array.
        const auto body =
            subWindowBody(DomainType::Activity, nlohmann::ordered_json{{"date", date}});
        // Asserted, because std::get below throws when the body holds another alternative.
        ASSERT_TRUE(std::holds_alternative<QDate>(body)) << date;
        EXPECT_EQ(std::get<QDate>(body), QDate(2026, 3, 1));
    }
    // A round trip: the map the session writes must be readable as window data. The 3'600'000'000
    // microseconds are the one hour between 8 and 9 o'clock.
    const training::TrainingSession session(QStringLiteral("s1"),
                                            QStringLiteral("running"),
                                            QStringLiteral("garmin"),
                                            common::DateTime::local(2025, 3, 5),
                                            common::DateTime::local(2025, 3, 5, 8),
                                            common::DateTime::local(2025, 3, 5, 9),
                                            common::Microseconds(3'600'000'000));
    EXPECT_TRUE(std::holds_alternative<training::TrainingSession>(
        subWindowBody(DomainType::Training, session.toMap())));
}

class SubWindowContentTest : public tavrolo::testing::ThemedTest
{
protected:
    // The registry outlives each test, so a database left in it would let the next test's window
    // initialise at once. This also runs after tests that registered none.
    void TearDown() override
    {
        runtime::ServiceRegistry::instance().remove<database::TavroloDatabase>();
        ThemedTest::TearDown();
    }

    static QStringList texts(QWidget *view)
    {
        // findChildren leaves out the widget it is called on, so a view that is itself a label is
        // added first.
        QStringList result;
        if (auto *label = qobject_cast<QLabel *>(view))
            result << label->text();
        for (auto *label : view->findChildren<QLabel *>())
            result << label->text();
        return result;
    }
};

TEST_F(SubWindowContentTest, TheLoadingColumnStaysUntilTheDatabaseIsRegistered)
{
    auto &registry = runtime::ServiceRegistry::instance();
    std::unique_ptr<QWidget> view(buildSubWindow(
        subWindowArguments(R"({"id":"w1","domainType":"DomainType.sleep"})"), registry));
    auto *content = qobject_cast<SubWindowContent *>(view.get());
    ASSERT_NE(content, nullptr);
    // Nothing is registered yet, so even after the event loop has run the window must still be
    // waiting, with no close button.
    tavrolo::testing::runFor(250);
    EXPECT_FALSE(content->isInitialized());
    EXPECT_TRUE(texts(view.get()).contains(QStringLiteral("Loading...")));
    EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("subWindowClose")), nullptr);

    // The factory hands back null. That the content still initialises shows that it waits for the
    // registration and not for a usable database. No signal is sent either: the content has to
    // notice by itself while the loop runs.
    registry.lazyPut<database::TavroloDatabase>(
        []() -> std::shared_ptr<database::TavroloDatabase> { return nullptr; });
    tavrolo::testing::runFor(250);
    EXPECT_TRUE(content->isInitialized());
    const QStringList shown = texts(view.get());
    EXPECT_TRUE(shown.contains(QStringLiteral("Sleep details not implemented")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Tavrolo Window")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Loading...")));
    EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("subWindowClose")), nullptr);
}

TEST_F(SubWindowContentTest, RegisteredViewsAndTheirFailures)
{
    auto &registry = runtime::ServiceRegistry::instance();
    // Each call builds a fresh view from the registry as it is at that moment, copies the texts
    // and destroys the view. The event loop is not run, so a registered view or its message has to
    // be there right after building.
    const auto shown = [&](const char *json) {
        std::unique_ptr<QWidget> view(buildSubWindow(subWindowArguments(json), registry));
        return texts(view.get());
    };
    // No WindowWidgets map is registered yet, which is told apart from a map that lacks the id, as
    // with "w3" below.
    EXPECT_TRUE(shown(R"({"header":"Run","domainType":"DomainType.training"})")
                    .contains(QStringLiteral("Error loading window content")));
    auto widgets = std::make_shared<WindowWidgets>();
    (*widgets)[QStringLiteral("w2")] = [](QWidget *parent) {
        return new QLabel(QStringLiteral("Prepared view"), parent);
    };
    // The map is stored under a tag, and the remove at the end has to name the same tag to find
    // it.
    registry.put<WindowWidgets>(widgets, QString::fromLatin1(windowWidgetsTag));
    const QStringList found = shown(R"({"id":"w2","header":"Laps"})");
    EXPECT_TRUE(found.contains(QStringLiteral("Prepared view")));
    EXPECT_TRUE(found.contains(QStringLiteral("Laps")));
    EXPECT_TRUE(shown(R"({"id":"w3"})").contains(QStringLiteral("Window content not found")));
    EXPECT_TRUE(shown("{}").contains(QStringLiteral("Window arguments not found")));
    // TearDown takes out only the database, so the map has to go here or later tests would find
    // it.
    registry.remove<WindowWidgets>(QString::fromLatin1(windowWidgetsTag));
}

// The shell's activity pages give an activity day's window its page of that day's records;
// without the activity store it says so in words.
TEST_F(SubWindowContentTest, AnActivityDaysWindowShowsTheDaysActivityPage)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.lazyPut<database::TavroloDatabase>(
        []() -> std::shared_ptr<database::TavroloDatabase> { return nullptr; });
    internal::RegistrationScope scope{registry};
    internal::registerActivityPages(scope);
    std::unique_ptr<QWidget> view(buildSubWindow(
        subWindowArguments(
            R"({"id":"w1","domainType":"DomainType.activity","data":{"date":"2024-03-05"}})"),
        registry));
    // Time for the content to see the database, build the page and let its query fail.
    tavrolo::testing::runFor(400);
    EXPECT_NE(view->findChild<activity_ui::ActivityDetailsWithQuery *>(), nullptr);
    const QStringList shown = texts(view.get());
    EXPECT_FALSE(shown.contains(QStringLiteral("Activity details not implemented")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Error loading activity data")))
        << shown.join(u',').toStdString();
    // The user must get the worded error and not the name of the service that could not be found.
    for (const QString &text : shown)
        EXPECT_FALSE(text.contains(QStringLiteral("ActivityServices"))) << text.toStdString();
    // Removed by hand for the same reason as the window widgets: the fixture does not know of it.
    registry.remove<ActivityDetailsFactory>();
}

TEST_F(SubWindowContentTest, ScreenshotOfADetailWindowLightAndDark)
{
    auto &registry = runtime::ServiceRegistry::instance();
    registry.lazyPut<database::TavroloDatabase>(
        []() -> std::shared_ptr<database::TavroloDatabase> { return nullptr; });
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(640, 320), [&registry](QWidget &window) {
            auto *layout = new QVBoxLayout(&window);
            // Without margins the sub window fills the whole 640 by 320 picture.
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(buildSubWindow(
                subWindowArguments(
                    R"({"id":"w1","header":"Night","domainType":"DomainType.sleep"})"),
                registry));
        });
    // An empty result counts as a picture that was not saved.
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("sub_window_sleep.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::shell
