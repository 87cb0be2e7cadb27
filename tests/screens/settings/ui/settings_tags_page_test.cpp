// The settings' tag page and its form over a relational store, as the application registers
// the tag services.
#include "screens/settings/ui/settings_tags_page.h"

#include "screens/settings/ui/settings_tag_form.h"
#include "screens/settings/ui/settings_tags_page_controller.h"
#include "support/screenshots.h"
#include "support/wait_for.h"
#include "support/window_shots.h"
#include "tests/screens/tags/ui/tag_screens_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::settings_ui {
namespace {

using tags_ui::testing::catalogueTag;
using tavrolo::testing::awaitTask;
using tavrolo::testing::runFor;

// Reading is wider than writing: colours go out as lowercase hex after 0x, while the reader also
// takes the # form and gives blue, 0xFF2196F3, for text it can't parse, an empty string or no
// value.
TEST(SettingsTagColorTest, ColoursAreWrittenAs0xArgbAndReadBackOrBlue)
{
    EXPECT_EQ(settingsTagColorText(0xFF2196F3U), "0xff2196f3");
    EXPECT_EQ(settingsTagColorText(0x0000FF00U), "0xff00") << "no leading zeros";

    struct Case
    {
        // Optional, because a tag without a colour and a tag with an empty colour text are
        // separate inputs that must both end in blue.
        std::optional<QString> stored;
        std::uint32_t color;
    };

    for (const Case &c : {Case{QStringLiteral("0xff4caf50"), 0xFF4CAF50U},
                          Case{QStringLiteral("#ff4caf50"), 0xFF4CAF50U},
                          Case{QStringLiteral("not a colour"), 0xFF2196F3U},
                          Case{QString(), 0xFF2196F3U},
                          Case{std::nullopt, 0xFF2196F3U}}) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("none")).toStdString());
        EXPECT_EQ(settingsTagColor(c.stored), c.color);
    }
}

// The id is custom_ plus the name while that id is free or belongs to a tag of the same name. If a
// differently named tag holds it, an underscore and a suffix follow; only the prefix custom_Run_
// is pinned here, so the suffix may take another form.
TEST(SettingsTagColorTest, ANewTagKeepsClearOfARenamedTagsId)
{
    const std::vector<database::AbstractTag> renamed{
        catalogueTag("custom_Run", "Long run", "tavrolo", "0xff2196f3")};
    const QString id = settingsNewTagId(QStringLiteral("Run"), renamed);
    EXPECT_NE(id, "custom_Run");
    EXPECT_TRUE(id.startsWith(QStringLiteral("custom_Run_")));
    // The same name: the stored tag is the one written again.
    EXPECT_EQ(settingsNewTagId(QStringLiteral("Run"), {catalogueTag("custom_Run", "Run")}),
              "custom_Run");
    EXPECT_EQ(settingsNewTagId(QStringLiteral("Run"), {}), "custom_Run");
}

// Drives one page inside the base fixture's window and reads results back from the catalogue, so
// the tests check what was stored and not only what the form shows.
class SettingsTagsPageTest : public tags_ui::testing::TagScreensTest
{
protected:
    void TearDown() override
    {
        // The registry is reached through a static instance(), so a controller left in it could
        // carry its state into the next test.
        runtime::ServiceRegistry::instance().remove<SettingsTagsPageController>();
        TagScreensTest::TearDown();
    }

    // The window is the page's parent and deletes it, unless a test deletes the page first. Window
    // and page get the same width, since the width decides between side card and sheet.
    SettingsTagsPage *shownAt(int width)
    {
        m_window->resize(width, 900);
        auto *page = new SettingsTagsPage(runtime::ServiceRegistry::instance(), m_window.get());
        page->resize(width, 900);
        page->show();
        runFor(30);
        return page;
    }

    // Returns void because ASSERT_NE needs that; its failure ends this helper only, not the
    // calling test.
    static void typeName(AddOrUpdateTagView *form, const QString &name)
    {
        // Without an object name, findChild gives a line edit of the form, so this relies on the
        // name field being the one found.
        auto *edit = form->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // Selecting first makes the typed text replace the loaded name. Otherwise a rename from
        // "Run" would keep the old letters beside the new ones.
        edit->selectAll();
        QTest::keyClicks(edit, name);
    }

    // Needs an open side card, so callers run addTag or selectTag and let events run first. After
    // the save it polls until the form is gone, which lets the next step open a new one.
    void saveInSideCard(SettingsTagsPage *page, const QString &name)
    {
        ASSERT_NE(page->sideForm(), nullptr);
        typeName(page->sideForm(), name);
        awaitTask(page->sideForm()->save());
        ASSERT_TRUE(tavrolo::testing::waitFor([page] { return page->sideForm() == nullptr; }))
            << "a save closes the card";
    }

    // Returns a copy from a fresh read of the catalogue, or nullopt if no tag has the id. A copy
    // taken before a save keeps the old values and must be fetched again.
    std::optional<database::AbstractTag> stored(const QString &id)
    {
        for (const auto &tag : catalogue())
            if (tag.id == id)
                return tag;
        return std::nullopt;
    }
};

// The id is fixed at the first save: custom_Run stays while customName and tagTypeCode both change
// from "Run" to "Long run".
TEST_F(SettingsTagsPageTest, RunIsStoredWithItsIdIntegrationAndBlueAndARenameKeepsTheId)
{
    SettingsTagsPage *page = shownAt(1600);
    ASSERT_TRUE(page->isWide());
    EXPECT_NE(named(QStringLiteral("settingsTagsAdd")), nullptr);
    // No assign dialog is registered here: its button is not offered.
    EXPECT_EQ(named(QStringLiteral("settingsTagsAssign")), nullptr);
    page->addTag();
    runFor(20);
    saveInSideCard(page, QStringLiteral("Run"));
    auto run = stored(QStringLiteral("custom_Run"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->tagTypeCode, "Run");
    EXPECT_EQ(run->customName, QStringLiteral("Run"));
    EXPECT_EQ(run->integration, "tavrolo");
    EXPECT_EQ(run->color, "0xff2196f3");

    page->selectTag(*run);
    runFor(20);
    ASSERT_NE(page->sideForm(), nullptr);
    EXPECT_EQ(page->sideForm()->name(), "Run");
    saveInSideCard(page, QStringLiteral("Long run"));
    run = stored(QStringLiteral("custom_Run"));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->customName, QStringLiteral("Long run"));
    EXPECT_EQ(run->tagTypeCode, "Long run");

    // A new "Run" gets another id: the renamed tag is not overwritten.
    page->addTag();
    runFor(20);
    saveInSideCard(page, QStringLiteral("Run"));
    const auto tags = catalogue();
    ASSERT_EQ(tags.size(), 2U);
    EXPECT_EQ(stored(QStringLiteral("custom_Run"))->customName, QStringLiteral("Long run"));
    // The suffix of the new id isn't known in advance, so the tag is looked up by its name.
    const auto fresh = std::ranges::find_if(
        tags, [](const auto &tag) { return tag.customName == QStringLiteral("Run"); });
    ASSERT_NE(fresh, tags.end());
    EXPECT_NE(fresh->id, "custom_Run");
}

// The name "Run" leads to the id custom_Run again, so the save updates that tag: the count stays
// one and the colour goes from 0xff4caf50 to 0xffff0000.
TEST_F(SettingsTagsPageTest, ATagOfTheSameNameTakesTheNewColour)
{
    store(catalogueTag("custom_Run", "Run", "tavrolo", "0xff4caf50"));
    SettingsTagsPage *page = shownAt(1600);
    page->addTag();
    runFor(20);
    ASSERT_NE(page->sideForm(), nullptr);
    page->sideForm()->setColor(0xFFFF0000U);
    saveInSideCard(page, QStringLiteral("Run"));
    const auto tags = catalogue();
    ASSERT_EQ(tags.size(), 1U);
    EXPECT_EQ(tags.front().color, "0xffff0000");
}

// The limit is inclusive: 1499 gives the sheet and no side form, 1500 the side form and no sheet.
TEST_F(SettingsTagsPageTest, Below1500EditingOpensTheSheetAndFrom1500TheSideCard)
{
    store(catalogueTag("custom_Ride", "Ride", "tavrolo", "no colour"));
    const auto ride = catalogue().front();
    SettingsTagsPage *narrow = shownAt(1499);
    narrow->selectTag(ride);
    ASSERT_TRUE(tavrolo::testing::waitFor(
        [this] { return named(QStringLiteral("settingsTagSheetForm")) != nullptr; }));
    EXPECT_EQ(narrow->sideForm(), nullptr);
    // The title is found by its text among the overlay's labels, and hidden labels don't count.
    bool titled = false;
    for (const QLabel *label : overlay()->findChildren<QLabel *>())
        titled = titled || (label->isVisible() && label->text() == QStringLiteral("Edit Tag"));
    EXPECT_TRUE(titled);
    auto *sheetForm = named<AddOrUpdateTagView>(QStringLiteral("settingsTagSheetForm"));
    EXPECT_EQ(sheetForm->color(), 0xFF2196F3U) << "an unparsable colour opens blue";
    // The sheet has to go before the wide page is tried, or the check below that no sheet form
    // exists would find this one.
    kit::OverlayHost::of(m_window.get())->dismissAll();
    runFor(20);
    // Deleting a child takes it off its parent's list, so the window won't delete it a second
    // time.
    delete narrow;

    SettingsTagsPage *wide = shownAt(1500);
    wide->selectTag(ride);
    runFor(20);
    ASSERT_NE(wide->sideForm(), nullptr);
    EXPECT_EQ(named(QStringLiteral("settingsTagSheetForm")), nullptr);
    EXPECT_EQ(wide->sideForm()->color(), 0xFF2196F3U);
}

// Passes when a joined picture is written; the picture's content isn't compared here.
TEST_F(SettingsTagsPageTest, TheWidePageWithItsSideCardInLightAndDark)
{
    store(catalogueTag("custom_Run", "Run", "tavrolo", "0xff2196f3"));
    store(catalogueTag("oura_Sauna", "Sauna", "oura", "0xffe91e63"));
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme,
        QSize(1600, 900),
        [](QWidget &at) {
            auto *page = new SettingsTagsPage(runtime::ServiceRegistry::instance(), &at);
            page->resize(at.size());
            // The page is created in this callback and the tag chosen in the next, which finds the
            // page again as a child of the same widget.
            page->show();
        },
        [this](QWidget &at) { at.findChild<SettingsTagsPage *>()->selectTag(catalogue().back()); });
    runtime::ServiceRegistry::instance().find<SettingsTagsPageController>()->cancelEditing();
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("settings_tags_page.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::settings_ui
