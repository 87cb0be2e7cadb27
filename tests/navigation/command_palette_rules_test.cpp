/*
 * Checks the palette's rules as plain functions, from tables of inputs and expected results. There
 * is no fixture, clock or registry here, so the tests share no state and their order does not
 * matter. Commands are built without an action wherever only their texts and pages count. The
 * later tests cover the wording of search hits and of sync progress, where missing values have to
 * read sensibly too.
 */
#include "navigation/command_palette_rules.h"

#include "command_fakes.h"
#include "features/integrations/integration_services.h"
#include "navigation/integration_refresh.h"
#include "navigation/search_hit_command.h"

#include <gtest/gtest.h>

namespace tavrolo::navigation {
namespace {

using Json = nlohmann::ordered_json;

// The command gets no action, so it can be compared and printed but is not meant to be run.
CommandRef named(const char *name,
                 std::optional<QString> secondary = std::nullopt,
                 RequiredPage page = RequiredPage::any)
{
    return makeCommand({.name = QString::fromUtf8(name),
                        .secondaryText = std::move(secondary),
                        .requiredPage = page});
}

TEST(CommandPaletteRulesTest, OnlyTheRefreshesOfConnectedIntegrationsStay)
{
    const std::vector<CommandRef> commands{named("Refresh Polar integration"),
                                           named("Refresh Garmin integration"),
                                           named("Refresh Polar for time range"),
                                           named("Refresh Oura for time range"),
                                           named("Refresh Intervals integration"),
                                           named("Manage tags")};

    struct Case
    {
        ConnectedIntegrations connected;
        QStringList expected;
    };

    // Integrations are recognised by the command's name, compared with lower-case keys: "polar"
    // keeps both Polar refreshes, in their original order. A command that is not such a refresh
    // stays even when nothing is connected.
    for (const Case &c :
         {Case{{}, {"Manage tags"}},
          Case{{"polar"},
               {"Refresh Polar integration", "Refresh Polar for time range", "Manage tags"}},
          Case{{"garmin", "oura", "intervals"},
               {"Refresh Garmin integration",
                "Refresh Oura for time range",
                "Refresh Intervals integration",
                "Manage tags"}}}) {
        EXPECT_EQ(testing::commandNames(withoutInactiveRefreshes(commands, c.connected)),
                  c.expected);
    }
}

TEST(CommandPaletteRulesTest, MergingKeepsTheFirstOfEachNameSecondaryTextAndPage)
{
    const auto a = named("Open dashboard", QStringLiteral("A"), RequiredPage::home);
    const auto sameAsA = named("Open dashboard", QStringLiteral("A"), RequiredPage::home);
    const auto b = named("Open dashboard", QStringLiteral("B"), RequiredPage::home);
    const auto aElsewhere = named("Open dashboard", QStringLiteral("A"), RequiredPage::any);
    // Five commands go in and three come out. `sameAsA` is a separate object with the key of `a`
    // and is dropped, as is the second `b`, while `aElsewhere` stays because its page differs. The
    // first occurrence sets the order, across lists as well as within one.
    const auto merged = mergeUniqueCommands({{a, b}, {sameAsA, aElsewhere}, {b}});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged[0], a);
    EXPECT_EQ(merged[1], b);
    EXPECT_EQ(merged[2], aElsewhere);
    EXPECT_EQ(commandKey(*a), QStringLiteral("Open dashboard|A|home"));
    // A missing secondary text leaves its part empty but keeps both separators.
    EXPECT_EQ(commandKey(*named("Manage tags")), QStringLiteral("Manage tags||any"));
}

TEST(CommandPaletteRulesTest, MatchingIgnoresCaseAndKeepsTheQueryUntrimmed)
{
    const std::vector<CommandRef> commands{
        named("Create new dashboard"), named("Edit Dashboard"), named("Manage tags")};
    EXPECT_EQ(testing::commandNames(commandsMatching(commands, QStringLiteral("DASH"))),
              (QStringList{"Create new dashboard", "Edit Dashboard"}));
    // The trailing space counts: in "dashboard" a "b" follows "dash", so nothing matches. A space
    // inside a query works the same way, which lets "new d" match across two words.
    EXPECT_EQ(testing::commandNames(commandsMatching(commands, QStringLiteral("dash "))),
              QStringList{});
    EXPECT_EQ(testing::commandNames(commandsMatching(commands, QStringLiteral("new d"))),
              QStringList{"Create new dashboard"});
}

TEST(CommandPaletteRulesTest, SelectionWrapsAtBothEnds)
{
    struct Case
    {
        int index, count, step, expected;
    };

    // A step back from 0 of 5 gives 4, and a step on from 4 gives 0. A single row steps to itself,
    // and an empty list gives 0 instead of an invalid index.
    for (const Case c : {Case{0, 5, -1, 4},
                         Case{4, 5, 1, 0},
                         Case{2, 5, 1, 3},
                         Case{0, 1, 1, 0},
                         Case{0, 0, 1, 0}}) {
        EXPECT_EQ(steppedSelection(c.index, c.count, c.step), c.expected)
            << c.index << " " << c.count << " " << c.step;
    }
}

TEST(CommandPaletteRulesTest, ThePanelIsCentredAndKeepsItsMargins)
{
    struct Case
    {
        QSize area;
        QRect expected;
    };

    // The width is 640 where it fits; an area 700 wide keeps 40 on each side, which leaves 620.
    // The top is a fifth of the height and the panel three fifths, so 1000 gives 200 and 600. An
    // area only 200 high would give 40 and 120, but the top does not go below 100 and the height
    // ends at 0, not negative.
    for (const Case &c : {Case{{1280, 1000}, {320, 200, 640, 600}},
                          Case{{1280, 600}, {320, 120, 640, 360}},
                          Case{{700, 800}, {40, 160, 620, 480}},
                          Case{{850, 200}, {105, 100, 640, 0}}}) {
        EXPECT_EQ(commandPalettePanelRect(c.area), c.expected) << c.area.width();
    }
}

TEST(CommandPaletteRulesTest, TheEntranceSlidesDownFiftyAndFadesInWithTheirOwnCurves)
{
    const struct
    {
        double run;
        double offsetY;
        double opacity;
    } cases[] = {
        {-0.5, -50.0, 0.0},
        {0.0, -50.0, 0.0},
        // The slide is ease-out cubic, the fade ease-out: the slide is further along.
        {0.2, -25.6, 0.36},
        {0.5, -6.25, 0.75},
        {1.0, 0.0, 1.0},
        {1.5, 0.0, 1.0},
    };

    for (const auto &c : cases) {
        const PaletteEntrance entrance = paletteEntranceAt(c.run);
        EXPECT_NEAR(entrance.offsetY, c.offsetY, 1e-9) << c.run;
        EXPECT_NEAR(entrance.opacity, c.opacity, 1e-9) << c.run;
    }
}

TEST(CommandPaletteRulesTest, RowsGrowWithTheirLinesAndAreTallEnoughToTapWhenNarrow)
{
    const auto plain = named("Manage tags");
    const auto secondary = named("Open dashboard", QStringLiteral("A"));
    // Has a secondary line and a tag line, so it is the tallest row: 38 for the name, 20 more for
    // the secondary line and 24 more for the tags make 82.
    const auto tagged = makeCommand(
        {.name = "Run", .secondaryWidgets = {"x"}, .subWidgets = {{"#ff0000", "race"}}});
    const CommandRowMetrics wide = commandRowMetrics(false);
    const CommandRowMetrics narrow = commandRowMetrics(true);
    EXPECT_EQ(commandRowHeight(*plain, wide), 38);
    EXPECT_EQ(commandRowHeight(*plain, narrow), 44);
    EXPECT_EQ(commandRowHeight(*secondary, wide), 58);
    EXPECT_EQ(commandRowHeight(*tagged, wide), 82);
    // The secondary line comes from the widgets here and from the secondary text in the next
    // check, so a row shows one line whichever of the two a command has.
    EXPECT_EQ(commandSecondaryLine(*tagged), QStringLiteral("x"));
    EXPECT_EQ(commandSecondaryLine(*secondary), QStringLiteral("A"));
}

TEST(CommandPaletteRulesTest, TheTextFormNamesEveryFieldWithThePageBeforeTheAction)
{
    // Fields left unset are still printed: empty lists as [], no icon as U+0 and no action as
    // null.
    EXPECT_EQ(
        toString(*named("Open dashboard", QStringLiteral("A"), RequiredPage::home)),
        QStringLiteral("Command(name: Open dashboard, secondaryText: A, secondaryWidgets: [], "
                       "subWidgets: [], icon: U+0, requiredPage: RequiredPage.home, "
                       "action: null)"));
}

TEST(SearchHitCommandTest, HitsReadAsTheirTypeWithTheirFiguresAndTags)
{
    struct Case
    {
        const char *json;
        QString name;
        std::vector<QString> secondary;
        char32_t icon;
    };

    // Distances are rounded to one decimal, so 10234.56 reads 10234.6m, while minutes are cut off:
    // 3599 s is 59 min, not 60. Sleep is given in hours, 27000 / 3600 = 7.5, and its score is not
    // shown. The second case lacks the optional fields and still yields the same seven parts, so
    // the separators stay in place. Only the first letter of a type is capitalised.
    const Case cases[] = {
        {R"({"resultType":"training","id":"s1","type":"running","integration":"polar",
             "startTime":"2025-03-04T07:08:09","distance":10234.56,"duration":3599})",
         "Running",
         {"2025-03-04 07:08:09", "•", "Polar Flow", "•", "10234.6m", "•", "59 min"},
         0xE3B9},
        {R"({"resultType":"training","id":"s2","type":"pool swim"})",
         "Pool swim",
         {"Unknown time", "•", "", "•", "0.0m", "•", "0 min"},
         0xE3B9},
        {R"({"resultType":"sleep","id":"n1","integration":"oura","date":"2025-03-04",
             "duration":27000,"sleepScore":80})",
         "Sleep session",
         {"2025-03-04", "•", "Oura", "•", "Duration: 7.5 hours"},
         0xE11E},
        {R"({"resultType":"activity","id":"d1","integration":"polar","date":"2025-03-05",
             "calories":2345,"steps":12000})",
         "Activity",
         {"2025-03-05", "•", "Polar Flow", "•", "2345 kcal", "•", "12000 steps"},
         0xE21E},
    };
    for (const Case &c : cases) {
        const SearchHitView view = searchHitView(Json::parse(c.json));
        EXPECT_EQ(view.name, c.name);
        EXPECT_EQ(view.secondaryWidgets, c.secondary) << c.json;
        EXPECT_EQ(view.icon, c.icon);
    }

    const SearchHitView tagged = searchHitView(Json::parse(
        R"({"resultType":"activity","date":"2025-03-05",
            "tags":[{"color":"#ff0000","customName":"Race","tagTypeCode":"race"},
                    {"color":"#00ff00","tagTypeCode":"sick"}]})"));
    ASSERT_EQ(tagged.tags.size(), 2u);
    // A tag's custom name wins over its type code, which is used when there is no custom name.
    EXPECT_EQ(tagged.tags[0].label, QStringLiteral("Race"));
    EXPECT_EQ(tagged.tags[1].label, QStringLiteral("sick"));
    EXPECT_EQ(tagged.tags[1].color, QStringLiteral("#00ff00"));
    // The hit has neither an id nor an integration, and the middle argument stays as an empty
    // string so that the title keeps its position.
    EXPECT_EQ(tagged.openArguments, (QStringList{"2025-03-05", "", "Activity 2025-03-05"}));
    // A result type that is not known still gives a view, but with a null entry point, so callers
    // must check it before opening anything.
    EXPECT_EQ(searchHitView(Json::parse(R"({"resultType":"recipe"})")).entryPoint, nullptr);
}

TEST(SyncTextsTest, ProgressEntriesReadAsTheirCountsAndCompletedOnesMakeTheMessage)
{
    using integrations::SyncDataType;
    using integrations::SyncDataTypeProgress;
    using integrations::SyncDataTypeStatus;

    struct Case
    {
        SyncDataTypeProgress progress;
        QString expected;
    };

    // The total appears only when it is known, as in 12/40. A count of 0 without a total is left
    // out, both while running and when completed, and a failed entry shows no figures even though
    // it has 5 of 9.
    const Case cases[] = {
        {{SyncDataType::training, 12, 40, SyncDataTypeStatus::completed, {}},
         "12/40 training records synced"},
        {{SyncDataType::sleep, 3, std::nullopt, SyncDataTypeStatus::inProgress, {}},
         "Syncing sleep records (3)"},
        {{SyncDataType::activity, 0, std::nullopt, SyncDataTypeStatus::inProgress, {}},
         "Syncing activity records…"},
        {{SyncDataType::body, 0, std::nullopt, SyncDataTypeStatus::completed, {}},
         "body records synced"},
        {{SyncDataType::stress, 5, 9, SyncDataTypeStatus::failed, {}},
         "stress records sync failed"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.progress.getDisplayText(), c.expected);

    std::map<QString, std::vector<SyncDataTypeProgress>> progress{
        {"Polar", {cases[0].progress, cases[1].progress, cases[3].progress}}};
    // The sleep entry is still in progress and is left out; the two completed ones are joined in
    // their stored order.
    EXPECT_EQ(syncSuccessMessage("Polar", progress, false),
              QStringLiteral("12/40 training records synced, body records synced"));
    // The map has no entry for Oura, so the general message is used instead of an empty one.
    EXPECT_EQ(syncSuccessMessage("Oura", progress, false),
              QStringLiteral("Successfully synced Oura data"));
    // The last argument switches the general message to Finnish.
    EXPECT_EQ(syncSuccessMessage("Oura", {}, true),
              QStringLiteral("Synkronointi onnistui: Oura data"));
}

} // namespace
} // namespace tavrolo::navigation
