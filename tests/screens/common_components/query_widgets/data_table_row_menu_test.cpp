/*
 * Builds row menus through getDataTableMenuItems and checks which entries come back and what
 * running them does. The fixture holds a service registry, a fake tag service and hooks that
 * record what they are called with. A test installs the services it wants, calls menu(), runs
 * entries by label or position and then reads the recordings. The installing has to come before
 * menu(), because the entries depend on what the registry holds while the menu is built. Tag and
 * similar-session actions may finish later, so their results are read after settleEvents().
 */
#include "screens/common_components/query_widgets/data_table/data_table_row_menu.h"

#include "features/tags/session_tag_service.h"
#include "navigation/session_openers.h"
#include "tests/support/await_task.h"
#include "tests/support/event_turns.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using kit::TavroloMenuItem;
using metric_query::DomainType;
using metric_query::Row;
using metric_query::ValueList;
using session_routes::TagModel;

// Answers reads from assigned and definitions and writes into stored and removed. The two sides
// are not linked: a stored or removed tag does not alter what the next menu lists. Both kinds of
// failure can be produced, a returned Failure when assigning and a thrown exception when removing.
class FakeSessionTags final : public tags::SessionTagService
{
public:
    std::vector<TagModel> assigned;
    std::vector<database::AbstractTag> definitions;
    // Read when an action runs, not when the menu is built, so a test can switch it on with the
    // items already in hand. The same goes for removeThrows.
    bool assignFails = false;
    bool removeThrows = false;
    std::vector<database::Tag> stored;
    QStringList removed;

    // Copies: a co_returned member would be moved from.
    QCoro::Task<std::vector<TagModel>> tagsForSession(QString) override
    {
        std::vector<TagModel> copy = assigned;
        co_return copy;
    }

    QCoro::Task<std::vector<database::AbstractTag>> abstractTags() override
    {
        std::vector<database::AbstractTag> copy = definitions;
        co_return copy;
    }

    QCoro::Task<common::Result<void, tags::TagFailure>>
    assignTagToSession(database::Tag tag) override
    {
        // This text differs on purpose from the notice the tests expect, "Failed to add tag", so
        // the service's own wording showing up there would fail them.
        if (assignFails)
            co_return common::Failure{
                tags::TagFailure{QStringLiteral("Failed to assign tag: full")}};
        stored.push_back(tag);
        co_return common::Result<void, tags::TagFailure>();
    }

    QCoro::Task<common::Result<void, tags::TagFailure>> removeTagFromSession(QString id) override
    {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches whoever
        // awaits it. It comes before the recording, so a failed removal leaves removed untouched.
        if (removeThrows)
            throw std::runtime_error("database locked");
        removed << id;
        co_return common::Result<void, tags::TagFailure>();
    }
};

QStringList labels(const std::vector<TavroloMenuItem> &items)
{
    QStringList result;
    for (const TavroloMenuItem &item : items)
        result << item.label;
    return result;
}

// Looks through the top level only, not through subItems, and returns the first match or nullptr.
// The pointer goes into the given vector and is valid only as long as that vector is.
const TavroloMenuItem *find(const std::vector<TavroloMenuItem> &items, const QString &label)
{
    for (const TavroloMenuItem &item : items) {
        if (item.label == label)
            return &item;
    }
    return nullptr;
}

// Has a session id but neither a date nor _tagObjects, so a search for similar sessions has to
// fall back on the tags the service reports.
const Row trainingRow{{"id", "s1"}, {"training.distance", 5000}};
const Row datedTrainingRow{{"id", "s1"}, {"date", "2025-03-04"}};

// The hooks and the installed entries capture this, so menu items must not be run once the fixture
// is gone. GoogleTest makes a new fixture for each test, which starts it with an empty registry
// and zero counters.
class DataTableRowMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two definitions differ where the menu has to choose. The first has no third text and
        // is listed by its second, "easy"; the other is listed by its third, "Race day". One
        // colour can be parsed and the other cannot.
        m_tags->definitions = {database::AbstractTag{QStringLiteral("a1"),
                                                     QStringLiteral("easy"),
                                                     std::nullopt,
                                                     QStringLiteral("tavrolo"),
                                                     QStringLiteral("#00ff00")},
                               database::AbstractTag{QStringLiteral("a2"),
                                                     QStringLiteral("race"),
                                                     QStringLiteral("Race day"),
                                                     QStringLiteral("tavrolo"),
                                                     QStringLiteral("nonsense")}};
        // Label and id differ so that tests can tell them apart: the removal entry reads "long",
        // while the service must be handed "t9".
        TagModel assigned;
        assigned.id = QStringLiteral("t9");
        assigned.tagTypeCode = QStringLiteral("long");
        m_tags->assigned = {assigned};
    }

    // Waits for the menu task and returns its items. An empty onDelete is what keeps "Remove
    // session" out, and ownDetails = false leaves the details hook empty, so that entry then
    // depends on the registry alone.
    std::vector<TavroloMenuItem>
    menu(Row row, DomainType domain, bool narrow, bool withDelete = false, bool ownDetails = true)
    {
        DataTableRowMenuHooks hooks{.showError =
                                        [this](QWidget *at, const QString &message) {
                                            errors << message;
                                            openedOn.push_back(at);
                                        },
                                    .dateEntries = [this](common::DateTime date, QWidget *)
                                        -> QCoro::Task<std::vector<TavroloMenuItem>> {
                                        // Recorded so that a test can tell which rows asked for a
                                        // day's entries. The coroutine has no co_await, so it is
                                        // done with the captured this before the call returns.
                                        datesAsked.push_back(date);
                                        co_return std::vector<TavroloMenuItem>{
                                            TavroloMenuItem{.label = QStringLiteral("Assign tag")}};
                                    },
                                    .narrow = narrow};
        if (ownDetails)
            hooks.openSessionDetails = [this](const QString &id) { opened << id; };
        std::function<void(const Row &)> onDelete;
        if (withDelete)
            onDelete = [this](const Row &) { deleted++; };
        return testing::awaitTask(getDataTableMenuItems(
            m_menuOn,
            std::move(row),
            domain,
            [this](const Row &) { changed++; },
            onDelete,
            hooks,
            m_registry));
    }

    void withTagService() { m_registry.put<tags::SessionTagService>(m_tags); }

    void withTagDialog()
    {
        installAssignTagDialogEntry(m_registry,
                                    [this](QWidget *at,
                                           common::DateTime date,
                                           QString sessionId,
                                           std::function<void()> onSave) {
                                        dialogs << sessionId;
                                        openedOn.push_back(at);
                                        dialogDates.push_back(date);
                                        // Behaves like a user who saves at once. The change is
                                        // therefore counted before the entry's action returns, and
                                        // tests need no settleEvents() for it.
                                        onSave();
                                    });
    }

    void withSimilarSessions()
    {
        installSimilarSessionsEntry(
            m_registry,
            [this](QWidget *at, std::vector<TagModel> tags, QString) -> QCoro::Task<void> {
                // Stored before the possible throw, so one run can check both the tags that were
                // passed and the notice that follows the failure.
                similarTags = tags;
                openedOn.push_back(at);
                if (similarFails)
                    throw std::runtime_error("no flow");
                co_return;
            });
    }

    void withDialogs()
    {
        withTagDialog();
        withSimilarSessions();
    }

    QWidget m_context;
    /// The widget the menus are opened on.
    QWidget *m_menuOn = &m_context;
    runtime::ServiceRegistry m_registry;
    // Shared with the registry, so tests can flip its flags and read its recordings after
    // installing it, and removing the service from the registry does not destroy it.
    std::shared_ptr<FakeSessionTags> m_tags = std::make_shared<FakeSessionTags>();
    QStringList errors, opened, dialogs;
    std::vector<common::DateTime> datesAsked, dialogDates;
    std::vector<TagModel> similarTags;
    /// The widgets the dialogs, the similar sessions and the notices opened on.
    std::vector<QWidget *> openedOn;
    bool similarFails = false;
    int changed = 0;
    int deleted = 0;
};

TEST_F(DataTableRowMenuTest, EntriesFollowTheLayoutAndTheInstalledServices)
{
    // The flags are given in the order narrow, tagService, tagDialog, similar, definitions,
    // withDelete.
    struct Case
    {
        Row row;
        DomainType domain;
        bool narrow, tagService, tagDialog, similar, definitions, withDelete;
        QStringList expected;
    };

    // Narrow menus list the dialog as "Tag session" and the definitions as "Quick add tag"; wide
    // ones gather both under "Add tag". The second case, for example, is narrow with a dialog but
    // no definitions, so "Tag session" is there and "Quick add tag" is not. The fifth is wide with
    // definitions but no dialog, and "Add tag" stays.
    const Case cases[] = {
        // No services: details only.
        {trainingRow,
         DomainType::Training,
         true,
         false,
         false,
         false,
         false,
         false,
         {"Show details"}},
        {trainingRow,
         DomainType::Training,
         true,
         true,
         true,
         true,
         false,
         true,
         {"Show details", "Find similar sessions", "Tag session", "Remove tag", "Remove session"}},
        {trainingRow,
         DomainType::Training,
         true,
         true,
         true,
         true,
         true,
         false,
         {"Show details", "Find similar sessions", "Tag session", "Quick add tag", "Remove tag"}},
        {trainingRow,
         DomainType::Training,
         false,
         true,
         true,
         true,
         true,
         false,
         {"Show details", "Find similar sessions", "Add tag", "Remove tag"}},
        // Each owner's entry on its own: the other's absence leaves it listed.
        {trainingRow,
         DomainType::Training,
         false,
         true,
         false,
         true,
         true,
         false,
         {"Show details", "Find similar sessions", "Add tag", "Remove tag"}},
        {trainingRow,
         DomainType::Training,
         true,
         false,
         true,
         false,
         false,
         false,
         {"Show details", "Tag session"}},
        {trainingRow,
         DomainType::Training,
         false,
         true,
         false,
         false,
         true,
         false,
         {"Show details", "Add tag", "Remove tag"}},
        // A training row without an id has nothing to open or tag: no entries, no dead rows.
        {Row{{"training.distance", 1}},
         DomainType::Training,
         true,
         true,
         true,
         true,
         true,
         true,
         {}},
        // A dated sleep row gets its day's entries; an undated one nothing.
        {Row{{"date", "2025-03-04"}},
         DomainType::Sleep,
         true,
         true,
         true,
         true,
         true,
         true,
         {"Assign tag"}},
        {Row{{"sleep.score", 80}}, DomainType::Sleep, true, true, true, true, true, true, {}},
    };
    for (const Case &c : cases) {
        // All cases share one registry, so what the previous one installed has to go first.
        // Otherwise the sixth case would still see the similar-sessions entry of the fifth.
        m_registry.remove<tags::SessionTagService>();
        m_registry.remove<DataTableRowMenuEntries>();
        if (c.tagService)
            withTagService();
        if (c.tagDialog)
            withTagDialog();
        if (c.similar)
            withSimilarSessions();
        // The fake is shared too, so its definitions are put back after each case. The check in
        // between is an EXPECT, which lets the restoring run even when the labels differ.
        auto saved = m_tags->definitions;
        if (!c.definitions)
            m_tags->definitions.clear();
        EXPECT_EQ(labels(menu(c.row, c.domain, c.narrow, c.withDelete)), c.expected)
            << c.expected.join(u',').toStdString();
        m_tags->definitions = saved;
    }
    // One date over the whole table: training rows and the undated sleep row must not ask for a
    // day's entries, only the dated sleep row does.
    ASSERT_EQ(datesAsked.size(), 1U);
    EXPECT_EQ(datesAsked[0].toQDateTime().date(), QDate(2025, 3, 4));
}

TEST_F(DataTableRowMenuTest, ShowDetailsIsListedOnlyWhileTheSessionPageIsInstalled)
{
    EXPECT_TRUE(menu(trainingRow, DomainType::Training, false, false, false).empty());
    // The factory returns a null widget and the entry is listed all the same, so having the view
    // registered is enough for it to appear.
    navigation::registerTrainingSessionDetailsViews(
        m_registry,
        {.details = {}, .detailsById = [](const QString &) -> QWidget * { return nullptr; }});
    EXPECT_EQ(labels(menu(trainingRow, DomainType::Training, false, false, false)),
              QStringList{"Show details"});
}

TEST_F(DataTableRowMenuTest, DetailsOpenTheSessionAndQuickTagsStoreTheRowsDate)
{
    withTagService();
    withDialogs();
    const auto items = menu(datedTrainingRow, DomainType::Training, false);
    find(items, QStringLiteral("Show details"))->action();
    EXPECT_EQ(opened, QStringList{"s1"});

    const TavroloMenuItem *add = find(items, QStringLiteral("Add tag"));
    ASSERT_TRUE(add);
    // The dialog comes first and the definitions follow in the service's order. The positions used
    // below rely on this: 0 is the dialog, 1 is "easy", 2 is "Race day".
    EXPECT_EQ(labels(add->subItems), (QStringList{"Open tag dialog...", "easy", "Race day"}));
    // "#00ff00" parses to pure green, while "nonsense" is no colour and falls back to gray.
    EXPECT_EQ(add->subItems[1].iconColor, QColor(0, 255, 0));
    EXPECT_EQ(add->subItems[2].iconColor, QColor(Qt::gray));

    add->subItems[0].action();
    EXPECT_EQ(dialogs, QStringList{"s1"});
    EXPECT_EQ(changed, 1);

    // Quick tagging skips the dialog and goes straight to the service, so the stored tag has to be
    // put together from the definition (a1), the row's id (s1) and the row's date.
    add->subItems[1].action();
    testing::settleEvents();
    ASSERT_EQ(m_tags->stored.size(), 1U);
    const database::Tag &tag = m_tags->stored[0];
    EXPECT_EQ(tag.abstractTagId, QStringLiteral("a1"));
    EXPECT_EQ(tag.sessionId, QStringLiteral("s1"));
    EXPECT_EQ(tag.integration, QStringLiteral("tavrolo"));
    EXPECT_EQ(tag.startDay.toQDateTime().date(), QDate(2025, 3, 4));
    EXPECT_EQ(tag.startTime, tag.endDay);
    EXPECT_EQ(tag.id.size(), 36);
    // One change came from the dialog's save and one from the quick tag.
    EXPECT_EQ(changed, 2);
}

TEST_F(DataTableRowMenuTest, FailedTaggingIsShownAndDoesNotCountAsAChange)
{
    withTagService();
    const auto items = menu(trainingRow, DomainType::Training, true);
    // Set after the menu was built, so the listing is unaffected and only the action fails.
    m_tags->assignFails = true;
    find(items, QStringLiteral("Quick add tag"))->subItems[0].action();
    testing::settleEvents();
    EXPECT_EQ(errors, QStringList{"Failed to add tag"});
    EXPECT_EQ(changed, 0);

    const TavroloMenuItem *remove = find(items, QStringLiteral("Remove tag"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(labels(remove->subItems), QStringList{"long"});
    // The removal fails by exception rather than by a returned Failure. The action has to turn
    // that into a notice as well, without calling the change callback.
    m_tags->removeThrows = true;
    remove->subItems[0].action();
    testing::settleEvents();
    EXPECT_EQ(errors.back(), QStringLiteral("Failed to remove tag"));
    EXPECT_EQ(changed, 0);

    // The same item is run a second time: a failed attempt must leave it usable, and this time the
    // removal is counted.
    m_tags->removeThrows = false;
    remove->subItems[0].action();
    testing::settleEvents();
    EXPECT_EQ(m_tags->removed, QStringList{"t9"});
    EXPECT_EQ(changed, 1);
}

TEST_F(DataTableRowMenuTest, SimilarSessionsUseTheRowsTagsElseTheAssignedOnes)
{
    withTagService();
    withDialogs();
    Row tagged = trainingRow;
    // The row brings its own tag r1 while the service would answer t9, so the id that arrives
    // shows which source was used.
    tagged.set(QStringLiteral("_tagObjects"),
               ValueList{Row{{"id", "r1"}, {"tagTypeCode", "tempo"}}});
    // The menu is a temporary that lives until the end of this statement. Anything the action
    // leaves pending runs in settleEvents() with the items already destroyed.
    find(menu(tagged, DomainType::Training, false), QStringLiteral("Find similar sessions"))
        ->action();
    testing::settleEvents();
    ASSERT_EQ(similarTags.size(), 1U);
    EXPECT_EQ(similarTags[0].id, QStringLiteral("r1"));

    similarFails = true;
    find(menu(trainingRow, DomainType::Training, false), QStringLiteral("Find similar sessions"))
        ->action();
    testing::settleEvents();
    ASSERT_EQ(similarTags.size(), 1U);
    // The list also held one tag after the first run, so it is the id that proves the fallback to
    // the service's tags.
    EXPECT_EQ(similarTags[0].id, QStringLiteral("t9"));
    EXPECT_EQ(errors, QStringList{"Failed to open similar sessions"});
}

// A dashboard table rebuilt by a reload while its row menu was open: the entries picked after
// still open their dialog, flow and notice, on the table's window.
TEST_F(DataTableRowMenuTest, EntriesPickedAfterTheTableWentOpenOnItsWindow)
{
    withTagService();
    withDialogs();
    QWidget window;
    // A child of window, so that window is still there to open things on once the table is
    // deleted.
    auto *table = new QWidget(&window);
    m_menuOn = table;
    const auto items = menu(datedTrainingRow, DomainType::Training, false);
    // From here m_menuOn dangles, so menu() must not be called again in this test.
    delete table;

    const TavroloMenuItem *add = find(items, QStringLiteral("Add tag"));
    ASSERT_TRUE(add);
    add->subItems[0].action();
    EXPECT_EQ(dialogs, QStringList{"s1"});
    find(items, QStringLiteral("Find similar sessions"))->action();
    testing::settleEvents();
    m_tags->assignFails = true;
    add->subItems[1].action();
    testing::settleEvents();
    EXPECT_EQ(errors, QStringList{"Failed to add tag"});
    // One widget each from the dialog, the similar sessions and the failure notice, in the order
    // they were run.
    EXPECT_EQ(openedOn, (std::vector<QWidget *>{&window, &window, &window}));
}

} // namespace
} // namespace tavrolo::query_widgets
