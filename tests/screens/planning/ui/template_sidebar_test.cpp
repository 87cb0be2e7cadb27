/*
 * Tests the template sidebar in three layers: pure rules on plain values, the sidebar widget over
 * a planning state and a test database, and the whole planning page with its menu and delete
 * dialog. Widget tests usually store templates first, then start the state, open the sidebar and
 * act on its items. Loading, tag reads and list updates finish later through the event loop, so
 * results are awaited with waitFor, awaitTask or settleEvents before they are checked. Where a
 * change must persist, the database is read again besides the widgets, because either could be
 * right while the other is stale.
 */
#include "screens/planning/ui/template_sidebar.h"

#include "features/planning/data/planning_registration.h"
#include "features/planning/data/template_tag_functions.h"
#include "navigation/root_navigator.h"
#include "planning_screens_fixture.h"
#include "platform/preferences_store.h"
#include "screens/common_components/display_blocks/clickable_path.h"
#include "screens/common_components/display_blocks/tag_input_field.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/planning_page.h"
#include "screens/planning/ui/template_list_column.h"
#include "screens/planning/ui/template_list_item.h"
#include "screens/planning/ui/template_sidebar_rules.h"
#include "support/screenshots.h"
#include "support/window_shots.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

namespace tavrolo::planning {
namespace {

using testing::waitFor;
using testing::workoutTemplate;

// Takes the template by value and returns the changed copy, so it can wrap workoutTemplate inside
// an initializer list.
TrainingSessionTemplate described(TrainingSessionTemplate made, const QString &description)
{
    made.description = description;
    return made;
}

TEST(TemplateSidebarRulesTest, TheSearchMatchesTitleWorkoutTypeOrDescriptionIgnoringCase)
{
    // The word "run" is spread on purpose: "long" has it only in the title, "jog" only through its
    // workout type and "hills" only in the description. A search that skips one of the three
    // fields loses exactly one of them. "long" is a bike workout, so "bike" can find it by type
    // alone.
    const std::vector<TrainingSessionTemplate> templates{
        workoutTemplate(QStringLiteral("long"), QStringLiteral("Long Run"), WorkoutType::bike),
        workoutTemplate(QStringLiteral("jog"), QStringLiteral("Easy jog"), WorkoutType::run),
        described(workoutTemplate(
                      QStringLiteral("hills"), QStringLiteral("Hill repeats"), WorkoutType::bike),
                  QStringLiteral("Then RUN off the bike")),
        workoutTemplate(QStringLiteral("swim"), QStringLiteral("Swim drills"), WorkoutType::swim),
        described(
            workoutTemplate(QStringLiteral("gym"), QStringLiteral("Core"), WorkoutType::strength),
            QStringLiteral("Planks")),
    };

    struct Case
    {
        const char *query;
        std::vector<const char *> ids;
    };

    for (const Case &c : {
             Case{"", {"long", "jog", "hills", "swim", "gym"}},
             Case{"run", {"long", "jog", "hills"}},
             Case{"RUN", {"long", "jog", "hills"}},
             Case{"bike", {"long", "hills"}},
             Case{"drills", {"swim"}},
             Case{"planks", {"gym"}},
             Case{"tempo", {}},
         }) {
        SCOPED_TRACE(c.query);
        std::vector<QString> kept;
        for (const TrainingSessionTemplate &found :
             filterTemplates(templates, QString::fromLatin1(c.query)))
            kept.push_back(found.id);
        std::vector<QString> expected;
        for (const char *id : c.ids)
            expected.push_back(QString::fromLatin1(id));
        // Comparing vectors also fixes the order: the filter must keep templates in the order they
        // came in.
        EXPECT_EQ(kept, expected);
    }
}

TEST(TemplateSidebarRulesTest, TagNamesComeFromTheCustomNameElseTheTypeCode)
{
    // Fills just the fields the naming rules read: the type code, the optional custom name and the
    // colour.
    const auto tag = [](const char *code, std::optional<QString> custom) {
        TemplateTagWithAbstractTag made;
        made.tag.tagTypeCode = QString::fromLatin1(code);
        made.tag.customName = std::move(custom);
        made.tag.color = QStringLiteral("0xFF3B82F6");
        return made;
    };
    // The first tag has a custom name that differs from its code, the second has none, and the
    // third has one that is present but empty. The last two must both fall back to the code.
    const std::vector<TemplateTagWithAbstractTag> tags{
        tag("template_1_tempo", QStringLiteral("tempo")),
        tag("threshold", std::nullopt),
        tag("vo2", QString()),
    };

    struct Case
    {
        const char *name;
        bool present;
    };

    // Names compare whole and without regard to case. The code "template_1_tempo" is not found
    // because the custom name "tempo" replaces it, and "temp" is not found because a prefix is no
    // match.
    for (const Case &c : {Case{"Tempo", true},
                          Case{"TEMPO", true},
                          Case{"threshold", true},
                          Case{"vo2", true},
                          Case{"template_1_tempo", false},
                          Case{"temp", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hasTagNamed(tags, QString::fromLatin1(c.name)), c.present);
    }
    // The display data keeps the order of the tags and uses the same naming rule as the lookup
    // above, so the chip a user sees is the name a duplicate is checked against.
    const auto shown = templateTagData(tags);
    ASSERT_EQ(shown.size(), 3U);
    EXPECT_EQ(shown[0].name, QStringLiteral("tempo"));
    EXPECT_EQ(shown[1].name, QStringLiteral("threshold"));
    EXPECT_EQ(shown[2].name, QStringLiteral("vo2"));
    EXPECT_EQ(shown[0].colorHex, QStringLiteral("0xFF3B82F6"));
}

TEST(TemplateSidebarRulesTest, TheGarminBadgeAndTagReloadFollowTheTemplate)
{
    TrainingSessionTemplate base = workoutTemplate(QStringLiteral("a"), QStringLiteral("A"));
    EXPECT_FALSE(showsGarminBadge(base));
    // An id that is present but empty counts as no id, so the badge depends on the text and not
    // merely on the optional being set.
    base.garminWorkoutId = QString();
    EXPECT_FALSE(showsGarminBadge(base));
    base.garminWorkoutId = QStringLiteral("981");
    EXPECT_TRUE(showsGarminBadge(base));

    TrainingSessionTemplate retitled = base;
    retitled.title = QStringLiteral("B");
    TrainingSessionTemplate tagged = base;
    tagged.tagIds.push_back(QStringLiteral("t1"));
    // Tags are read again when the tag ids change or another template takes the place, even one
    // with the same title. A new title alone must not cost a read.
    EXPECT_FALSE(needsTagReload(base, retitled));
    EXPECT_TRUE(needsTagReload(base, tagged));
    EXPECT_TRUE(needsTagReload(base, workoutTemplate(QStringLiteral("b"), QStringLiteral("A"))));

    EXPECT_EQ(deleteTemplateMessage(QStringLiteral("Tempo run")),
              QStringLiteral("Are you sure you want to delete \"Tempo run\"?"));
}

/// A sidebar over the fixture's planning state in a 300-px column, recording its callbacks.
class TemplateSidebarTest : public testing::PlanningScreensFixture
{
protected:
    // Opens the sidebar in a shown window and remembers it in m_sidebar, which listedIds and
    // several tests dereference, so this call has to come before them. The callbacks capture the
    // fixture and only count or record, which lets a test tell which button was reached. The
    // folder is copied into its callback because that may run after this function has returned.
    TemplateSidebar &openSidebar(PlanningState &planning,
                                 QString folder = QStringLiteral("/data/app"))
    {
        auto *sidebar =
            new TemplateSidebar(planning,
                                {.onCreate = [this] { ++m_creates; },
                                 .onRefresh = [this] { ++m_refreshes; },
                                 .onSettings = [this] { ++m_settingsOpened; },
                                 .onCollapse = [this] { ++m_collapses; },
                                 .onTemplateMenu =
                                     [this](QWidget *anchor, const TrainingSessionTemplate &shown) {
                                         m_menuAnchor = anchor;
                                         m_menuFor = shown.id;
                                     },
                                 .applicationFolder = [folder] { return folder; },
                                 .database = m_database});
        sidebar->setFixedWidth(300);
        // Wide enough for the desktop form, where the icon buttons show their tooltips.
        showWindow(1000, sidebar);
        m_sidebar = sidebar;
        return *sidebar;
    }

    // Skips hidden labels, so a text that exists in the widget tree but is not on display does not
    // count as shown.
    [[nodiscard]] QStringList shownTexts() const
    {
        QStringList texts;
        for (const QLabel *label : m_window->findChildren<QLabel *>()) {
            if (label->isVisible())
                texts << label->text();
        }
        return texts;
    }

    // Lists the items made so far, in display order. In a long list that can be fewer than the
    // templates it holds; listedCount gives the full number.
    [[nodiscard]] std::vector<QString> listedIds() const
    {
        std::vector<QString> ids;
        for (const TemplateListItem *item : m_sidebar->items())
            ids.push_back(item->shownTemplate().id);
        return ids;
    }

    int m_creates = 0;
    int m_refreshes = 0;
    int m_settingsOpened = 0;
    int m_collapses = 0;
    // QPointer turns null when Qt deletes the widget, so a recorded anchor or sidebar cannot
    // dangle after its window is replaced.
    QPointer<QWidget> m_menuAnchor;
    QString m_menuFor;
    QPointer<TemplateSidebar> m_sidebar;
};

TEST_F(TemplateSidebarTest, TheHeaderButtonsReachTheirCallbacks)
{
    PlanningState &planning = startState();
    openSidebar(planning);

    struct Case
    {
        const char *name;
        // Points at the fixture's counter for this button, so one loop can check every button
        // against its own callback.
        int *counter;
    };

    for (const Case &c : {Case{"planning-sidebar-new-template", &m_creates},
                          Case{"planning-sidebar-refresh", &m_refreshes},
                          Case{"planning-settings-button", &m_settingsOpened},
                          Case{"planning-sidebar-collapse", &m_collapses}}) {
        SCOPED_TRACE(c.name);
        // Comparing with the value before the press shows that one press makes exactly one call.
        const int before = *c.counter;
        press(QString::fromLatin1(c.name));
        EXPECT_EQ(*c.counter, before + 1);
    }
    QStringList tooltips;
    for (const char *name : {"planning-sidebar-new-template",
                             "planning-sidebar-refresh",
                             "planning-settings-button",
                             "planning-sidebar-collapse"})
        tooltips << find(QString::fromLatin1(name))->toolTip();
    EXPECT_EQ(tooltips,
              QStringList({"New Template", "Refresh Templates", "Settings", "Collapse sidebar"}));
}

TEST_F(TemplateSidebarTest, EmptyListsSayWhetherTheSearchOrTheStoreIsEmpty)
{
    PlanningState &planning = startState();
    TemplateSidebar &sidebar = openSidebar(planning);
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("No Templates")));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Create your first template to get started")));
    // The button in the empty list shares the onCreate callback with the header's button, hence
    // the same counter.
    press(QStringLiteral("planning-empty-create-template"));
    EXPECT_EQ(m_creates, 1);

    // Stored after the sidebar is open: the list must pick the template up by itself, without a
    // refresh.
    storeTemplate(workoutTemplate(QStringLiteral("tempo"), QStringLiteral("Tempo run")));
    ASSERT_TRUE(waitFor([this] { return listedIds().size() == 1; }));
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("No Templates")));

    sidebar.setSearchText(QStringLiteral("Swim"));
    tavrolo::testing::settleEvents();
    // The query is kept in lower case, whatever was typed.
    EXPECT_EQ(sidebar.searchQuery(), QStringLiteral("swim"));
    EXPECT_TRUE(listedIds().empty());
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("No Results")));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("No templates match your search")));
    // The create button belongs to the empty store only. When a search finds nothing, templates do
    // exist and offering to create the first one would mislead.
    EXPECT_EQ(find(QStringLiteral("planning-empty-create-template")), nullptr);

    sidebar.setSearchText(QStringLiteral("TEMPO"));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(listedIds(), std::vector<QString>{QStringLiteral("tempo")});
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("No Results")));
}

TEST_F(TemplateSidebarTest, RefreshTemplatesIsDisabledWhileTheTemplatesLoad)
{
    PlanningState &planning = startState();
    openSidebar(planning);
    ASSERT_TRUE(find(QStringLiteral("planning-sidebar-refresh"))->isEnabled());
    // A read that is over before it is awaited ends the refresh at once: start it again until
    // one is still reading.
    auto refreshing = planning.refresh();
    for (int attempt = 0; attempt < 50 && !planning.isLoading(); ++attempt) {
        // The finished refresh is awaited before the next one starts, so two never overlap here.
        // Moving the task out is fine because the next line assigns a new one.
        tavrolo::testing::awaitTask(std::move(refreshing));
        refreshing = planning.refresh();
    }
    // If no attempt was caught while still reading, the test stops here, as the checks below would
    // say nothing about loading.
    ASSERT_TRUE(planning.isLoading());
    EXPECT_FALSE(find(QStringLiteral("planning-sidebar-refresh"))->isEnabled());
    // Pressing the disabled button must leave the counter at zero; a grey look alone would not
    // prove that the callback is cut off.
    press(QStringLiteral("planning-sidebar-refresh"));
    EXPECT_EQ(m_refreshes, 0);
    tavrolo::testing::awaitTask(std::move(refreshing));
    EXPECT_TRUE(find(QStringLiteral("planning-sidebar-refresh"))->isEnabled());
}

TEST_F(TemplateSidebarTest, TheFitExportPathShowsOnlyWhileTheExportIsOn)
{
    struct Case
    {
        bool exportOn;
        const char *folder;
        const char *shown; ///< the path, the loading text, or nothing
    };

    for (const Case &c : {Case{false, "/data/app", nullptr},
                          Case{true, "/data/app", "/data/app/GarminPlannedWorkoutFitFiles"},
                          Case{true, "", "Loading app directory..."}}) {
        SCOPED_TRACE(c.shown ? c.shown : "none");
        // Each case starts its own planning state and sidebar, so the export setting is in place
        // before the sidebar is built and nothing carries over from the case before.
        PlanningSettings settings;
        settings.garminExportEnabled = c.exportOn;
        PlanningState &planning = startState(settings);
        openSidebar(planning, QString::fromLatin1(c.folder));
        QWidget *path = find(QStringLiteral("planning-fit-export-path"));
        if (!c.shown) {
            EXPECT_EQ(path, nullptr);
            continue;
        }
        ASSERT_NE(path, nullptr);
        // Two kinds of widget share this object name: a clickable path once the folder is known,
        // and a plain label while it is loading. The cast tells which one is there, and with it
        // how to read the text.
        if (auto *clickable = qobject_cast<display_blocks::TavroloClickablePath *>(path))
            EXPECT_EQ(clickable->path(), QString::fromLatin1(c.shown));
        else
            EXPECT_EQ(qobject_cast<QLabel *>(path)->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(TemplateSidebarTest, AddingATagOnlyLinksNamesTheTemplateLacks)
{
    storeTemplate(workoutTemplate(QStringLiteral("tempo"), QStringLiteral("Tempo run")));
    // The tag is linked straight in the database before the state starts, so the sidebar meets it
    // as an existing tag. The returned id is used at the end to check that the link survived.
    const QString existing =
        tavrolo::testing::awaitTask(createAndAddTemplateTag(m_database,
                                                            QStringLiteral("tempo"),
                                                            QStringLiteral("tempo"),
                                                            QStringLiteral("0xFF3B82F6")));
    PlanningState &planning = startState();
    openSidebar(planning);
    ASSERT_EQ(listedIds().size(), 1U);
    TemplateListItem *item = m_sidebar->items().front();
    // Tags arrive after the item is made. Adding one before they are in would compare the new name
    // against an empty list.
    ASSERT_TRUE(waitFor([item] { return item->tags().size() == 1; }));

    // Reads the links from the database on each call, so every check sees the current rows and not
    // an earlier copy.
    const auto links = [this] {
        return tavrolo::testing::awaitTask(
            getTemplateTagsWithColors(m_database, QStringLiteral("tempo")));
    };
    const std::vector<QString> tagIdsBefore = storedTemplates().front().tagIds;
    const auto modifiedBefore = storedTemplates().front().modifiedDate;
    // "Tempo" differs from the linked "tempo" only in case, so it counts as a duplicate. Beyond
    // the number of links, the tag ids and the modified date must stay as they were, which shows
    // that the template was not stored again.
    tavrolo::testing::awaitTask(item->addTag(QStringLiteral("Tempo")));
    tavrolo::testing::settleEvents();
    EXPECT_EQ(links().size(), 1U);
    EXPECT_EQ(storedTemplates().front().tagIds, tagIdsBefore);
    EXPECT_EQ(storedTemplates().front().modifiedDate, modifiedBefore);
    EXPECT_EQ(item->tags().size(), 1U);

    tavrolo::testing::awaitTask(item->addTag(QStringLiteral("Intervals")));
    // Looks the item up again on each poll, since storing the template can rebuild the list and
    // leave the earlier item pointer invalid.
    ASSERT_TRUE(waitFor([this] {
        return !m_sidebar->items().empty() && m_sidebar->items().front()->tags().size() == 2;
    }));
    ASSERT_EQ(links().size(), 2U);
    const std::vector<QString> tagIds = storedTemplates().front().tagIds;
    EXPECT_EQ(tagIds.size(), tagIdsBefore.size() + 1);
    // The old id must still be among the stored ones: adding a tag extends the list and does not
    // replace it.
    EXPECT_NE(std::find(tagIds.begin(), tagIds.end(), existing), tagIds.end());
    EXPECT_TRUE(storedTemplates().front().modifiedDate.has_value());
}

// A long library is made as it scrolls into view, and its tags come in one query.
TEST_F(TemplateSidebarTest, ALongListIsMadeAsItScrollsAndItsTagsComeInOneQuery)
{
    for (int i = 0; i < 40; ++i) {
        // The number is padded to two digits, so 7 gives "t07" and sorting the ids as text matches
        // the counting order. That is why the last item can be expected to be "t39".
        const QString id = QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        storeTemplate(workoutTemplate(id, QStringLiteral("Workout %1").arg(i)));
        (void)tavrolo::testing::awaitTask(createAndAddTemplateTag(
            m_database, id, QStringLiteral("Hills"), QStringLiteral("0xFF3B82F6")));
    }
    PlanningState &planning = startState();
    TemplateSidebar &sidebar = openSidebar(planning);
    TemplateListColumn &list = sidebar.list();
    EXPECT_EQ(list.listedCount(), 40);
    // At least one batch is made at once but not all 40, or the list would not be lazy at all.
    const auto madeAtFirst = sidebar.items().size();
    EXPECT_GE(madeAtFirst, static_cast<std::size_t>(TemplateListColumn::batchSize));
    EXPECT_LT(madeAtFirst, 40U);
    ASSERT_TRUE(waitFor([&] { return sidebar.items().front()->tags().size() == 1; }));
    // One read serves the whole library; a read per item would already show up here as a higher
    // count.
    EXPECT_EQ(list.tagReads(), 1);

    // Scrolled to the end again and again, the whole list is made, each item with its tag.
    ASSERT_TRUE(waitFor([&] {
        // The bar's maximum grows as more items are made, so a single jump to the end is not
        // enough. Each poll scrolls to the current end and lets the next batch be built.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        tavrolo::testing::settleEvents();
        return sidebar.items().size() == 40;
    }));
    EXPECT_EQ(sidebar.items().back()->shownTemplate().id, QStringLiteral("t39"));
    EXPECT_EQ(sidebar.items().back()->tags().size(), 1U);
    // Still one read: items made later take their tags from the first result instead of asking
    // again.
    EXPECT_EQ(list.tagReads(), 1);
}

// Two tags typed in quick succession: the second must not store the template without the first.
TEST_F(TemplateSidebarTest, TwoQuickTagsBothStay)
{
    storeTemplate(workoutTemplate(QStringLiteral("tempo"), QStringLiteral("Tempo run")));
    PlanningState &planning = startState();
    openSidebar(planning);
    ASSERT_EQ(m_sidebar->items().size(), 1U);
    TemplateListItem *item = m_sidebar->items().front();
    // Both tasks are started before either is awaited, so the second begins while the first may be
    // unfinished. Each one stores the template's whole tag list, and a list read too early would
    // drop the other tag.
    auto first = item->addTag(QStringLiteral("Hills"));
    auto second = item->addTag(QStringLiteral("Threshold"));
    // Awaited in reverse order, since the result must not depend on which task the caller waits
    // for first.
    tavrolo::testing::awaitTask(std::move(second));
    tavrolo::testing::awaitTask(std::move(first));
    ASSERT_TRUE(waitFor([this] { return storedTemplates().front().tagIds.size() == 2; }))
        << storedTemplates().front().tagIds.size();
    tavrolo::testing::settleEvents();
    // Checked again after the events have settled, so that a late write which drops a tag is
    // caught too. The links and the shown tags are then checked separately, as they are kept apart
    // from the template's own id list.
    EXPECT_EQ(storedTemplates().front().tagIds.size(), 2U);
    EXPECT_EQ(
        tavrolo::testing::awaitTask(getTemplateTagsWithColors(m_database, QStringLiteral("tempo")))
            .size(),
        2U);
    EXPECT_TRUE(waitFor([this] {
        return !m_sidebar->items().empty() && m_sidebar->items().front()->tags().size() == 2;
    }));
}

TEST_F(TemplateSidebarTest, AnItemDragsItsTemplateAndOpensItsMenuAtTheActionsButton)
{
    TrainingSessionTemplate garmin =
        workoutTemplate(QStringLiteral("g"), QStringLiteral("Sweet spot"));
    // Only this template has a Garmin id, so the loop below meets one item with the badge and one
    // without.
    garmin.garminWorkoutId = QStringLiteral("981");
    storeTemplate(garmin);
    storeTemplate(workoutTemplate(QStringLiteral("p"), QStringLiteral("Plain run")));
    PlanningState &planning = startState();
    openSidebar(planning);
    ASSERT_EQ(listedIds().size(), 2U);

    for (TemplateListItem *item : m_sidebar->items()) {
        SCOPED_TRACE(item->shownTemplate().title.toStdString());
        // dragData hands over ownership, so the payload is held in a unique_ptr and freed after
        // each pass.
        const std::unique_ptr<QMimeData> payload(item->dragData());
        EXPECT_EQ(draggedTemplateId(payload.get()), item->shownTemplate().id);
        // Measured in device-independent pixels, so the width also holds on a screen with a scale
        // factor above one.
        EXPECT_EQ(item->dragPixmap().deviceIndependentSize().width(),
                  TemplateListItem::dragPixmapWidth);
        const auto *handle = item->findChild<QWidget *>(QStringLiteral("template-drag-handle"));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->toolTip(), QStringLiteral("Drag to schedule"));
        EXPECT_EQ(handle->cursor().shape(), Qt::OpenHandCursor);
        // Both items have the badge widget and only its visibility differs, which is why it is
        // looked up without regard to the template.
        const auto *badge = item->findChild<QWidget *>(QStringLiteral("template-garmin-badge"));
        const bool hasBadge = item->shownTemplate().id == QStringLiteral("g");
        EXPECT_EQ(badge->isVisible(), hasBadge);
        // The open tag field takes the badge's room and gives it back when it closes.
        auto *tagField = item->findChild<display_blocks::TagInputField *>();
        tagField->expand();
        tavrolo::testing::settleEvents();
        EXPECT_FALSE(badge->isVisible());
        tagField->collapse();
        tavrolo::testing::settleEvents();
        // Closing the tag field restores the earlier state instead of simply showing the badge, so
        // the plain item must stay without one.
        EXPECT_EQ(badge->isVisible(), hasBadge);

        auto *actions = item->findChild<QWidget *>(QStringLiteral("template-actions"));
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->toolTip(), QStringLiteral("Actions"));
        tavrolo::testing::clickCentre(actions);
        EXPECT_EQ(m_menuFor, item->shownTemplate().id);
        // The anchor is the button itself, so the menu can open next to what was clicked.
        EXPECT_EQ(m_menuAnchor, actions);
    }
}

/// The planning page over the registry's planning services, as the application builds it.
class TemplateMenuTest : public testing::PlanningScreensFixture
{
protected:
    // The services are registered over the fixture's own database, so what the page changes can be
    // read back with storedTemplates. Preferences stay in memory and leave nothing on disk.
    TemplateMenuTest()
    {
        registerPlanningServices(m_registry, m_database, m_appFolder.path());
        m_registry.put<platform::PreferencesStore>(
            std::make_shared<platform::InMemoryPreferencesStore>());
    }

    // Destroys the window and the page in it while the fixture's registry and database, which the
    // page works on, still exist.
    ~TemplateMenuTest() override { m_navigator.reset(); }

    // Needs at least one stored template, because it waits until a list item appears. The waits
    // use EXPECT since gtest's fatal ASSERT macros need a function returning void, and this one
    // returns the page.
    planning_ui::PlanningPage &openPage()
    {
        auto *page = new planning_ui::PlanningPage(m_registry, m_appFolder.path());
        m_navigator = std::make_unique<navigation::RootNavigator>(page, true);
        m_navigator->resize(1280, 800);
        m_navigator->show();
        EXPECT_TRUE(waitFor([page] { return !page->planningState().isLoading(); }));
        EXPECT_TRUE(waitFor([page] { return page->findChild<TemplateListItem *>() != nullptr; }));
        return *page;
    }

    // Returns the first visible widget with the object name, or null, so it can be polled. Menu
    // rows all share the name "menu-item", so the accessible name picks the one wanted.
    QWidget *shown(const QString &name, const QString &accessibleName = {}) const
    {
        for (QWidget *found : m_navigator->findChildren<QWidget *>(name)) {
            if (found->isVisible()
                && (accessibleName.isEmpty() || found->accessibleName() == accessibleName))
                return found;
        }
        return nullptr;
    }

    // Clicks the first visible actions button, so tests calling it store a single template. A
    // failed ASSERT ends only this helper, and the calling test goes on.
    void pickFromMenu(const QString &entry)
    {
        QWidget *actions = shown(QStringLiteral("template-actions"));
        ASSERT_NE(actions, nullptr);
        tavrolo::testing::clickCentre(actions);
        QWidget *row = nullptr;
        // The row is assigned inside the condition, so the widget found by the successful poll is
        // the one clicked afterwards.
        ASSERT_TRUE(waitFor([&] { return (row = shown(QStringLiteral("menu-item"), entry)); }))
            << entry.toStdString();
        tavrolo::testing::clickCentre(row);
    }

    std::unique_ptr<navigation::RootNavigator> m_navigator;
};

TEST_F(TemplateMenuTest, TheMenuEditsInPlaceOrDeletesAfterAsking)
{
    storeTemplate(workoutTemplate(QStringLiteral("tempo"), QStringLiteral("Tempo run")));
    planning_ui::PlanningPage &page = openPage();
    QStringList labels;
    for (const kit::TavroloMenuItem &item :
         page.templateMenuItems(page.planningState().templates().front()))
        labels << item.label;
    EXPECT_EQ(labels, QStringList({"Edit", "Delete"}));

    pickFromMenu(QStringLiteral("Edit"));
    // The editor is null until editing starts, so waiting for it shows that the menu entry opened
    // it within the page.
    ASSERT_TRUE(waitFor([&page] { return page.inPlaceEditor() != nullptr; }));
    EXPECT_TRUE(page.inPlaceEditor()->isVisible());
}

TEST_F(TemplateMenuTest, DeleteRemovesTheTemplateOnlyAfterTheConfirmation)
{
    storeTemplate(workoutTemplate(QStringLiteral("tempo"), QStringLiteral("Tempo run")));
    openPage();

    pickFromMenu(QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("dialog-cancel")) != nullptr; }));
    QStringList texts;
    for (const QLabel *label : m_navigator->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete Template")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Are you sure you want to delete \"Tempo run\"?")));
    tavrolo::testing::clickCentre(shown(QStringLiteral("dialog-cancel")));
    tavrolo::testing::settleEvents();
    // The template must still be stored after cancelling; the second round then confirms, starting
    // from the same menu.
    EXPECT_EQ(storedTemplates().size(), 1U);

    pickFromMenu(QStringLiteral("Delete"));
    ASSERT_TRUE(waitFor([this] { return shown(QStringLiteral("dialog-destructive")) != nullptr; }));
    tavrolo::testing::clickCentre(shown(QStringLiteral("dialog-destructive")));
    // The toast comes with the finished deletion, so waiting for it makes it right to read the
    // database next. The list follows separately and gets its own wait.
    ASSERT_TRUE(waitFor([this] {
        const auto *toast = m_navigator->findChild<QLabel *>(QStringLiteral("toast-message"));
        return toast && toast->isVisible()
               && toast->text() == QStringLiteral("Template deleted successfully");
    }));
    EXPECT_TRUE(storedTemplates().empty());
    EXPECT_TRUE(waitFor([this] { return shown(QStringLiteral("template-list-item")) == nullptr; }));
}

TEST_F(TemplateSidebarTest, ThreeTemplatesInBothThemes)
{
    // The three templates cover different row shapes: one with badge, planned figures and a tag,
    // one with a title too long for 300 pixels, and one with a description but no planned figures
    // set here.
    TrainingSessionTemplate threshold = workoutTemplate(
        QStringLiteral("a"), QStringLiteral("Threshold intervals"), WorkoutType::bike);
    threshold.garminWorkoutId = QStringLiteral("981");
    threshold.totalTimePlanned = 1;
    threshold.tssPlanned = 78;
    storeTemplate(threshold);
    TrainingSessionTemplate longTitle = workoutTemplate(
        QStringLiteral("b"),
        QStringLiteral("Very long Sunday endurance ride with tempo blocks and a coffee stop"),
        WorkoutType::bike);
    longTitle.totalTimePlanned = 4;
    storeTemplate(longTitle);
    storeTemplate(described(workoutTemplate(QStringLiteral("c"), QStringLiteral("Easy run")),
                            QStringLiteral("Recovery pace, flat route")));
    tavrolo::testing::awaitTask(createAndAddTemplateTag(m_database,
                                                        QStringLiteral("a"),
                                                        QStringLiteral("Threshold"),
                                                        QStringLiteral("0xFF3B82F6")));
    PlanningSettings settings;
    settings.garminExportEnabled = true;
    PlanningState &planning = startState(settings);
    const auto [light, dark] = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        {300, 900},
        [this, &planning](QWidget &window) {
            // Only the folder and the database are given, as no button is pressed for the picture.
            // The window owns the sidebar, and with no layout in use its size has to be set by
            // hand.
            auto *sidebar = new TemplateSidebar(
                planning,
                {.applicationFolder = [] { return QStringLiteral("/home/athlete/.tavrolo"); },
                 .database = m_database},
                &window);
            sidebar->resize(window.size());
            sidebar->show();
            // Gives the first item time to receive its tag, which would otherwise be absent from
            // the picture.
            waitFor([sidebar] {
                const auto items = sidebar->items();
                return !items.empty() && !items.front()->tags().empty();
            });
        },
        [](QWidget &window) {
            // The open tag field beside the Garmin badge is the widest strip.
            window.findChild<TemplateListItem *>()
                ->findChild<display_blocks::TagInputField *>()
                ->expand();
        });
    const QString path =
        tavrolo::testing::saveSideBySide(light, dark, QStringLiteral("template_sidebar.png"));
    // This checks only that the picture was written; how it looks is left to the eye.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
} // namespace tavrolo::planning
