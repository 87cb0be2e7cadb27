/*
 * Drives the integrations page over gated fake connections and checks what a user would see: card
 * and tile texts, the layout at different widths, selecting and closing an integration, Finnish
 * wording and screenshots. The fixture's page and the tests share one controller, so a test can
 * act on the widgets and read the outcome from the controller, or the other way round. A test sets
 * the fake connections first, then shows the page, and where it needs loaded statuses it waits for
 * the controller to hold them before reading widgets. The last test needs neither page nor fixture
 * and builds an IntegrationView over a registry of its own.
 */
#include "screens/integrations/ui/integrations_page.h"

#include "features/integrations/integrations_page_controller.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "screens/integrations/ui/integration_view.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/themed_test.h"
#include "support/widget_clicks.h"
#include "tests/features/integrations/gated_connections.h"
#include "tests/screens/integrations/ui/page_waits.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

using tavrolo::testing::settleEvents;

using testing::waitFor;

using testing::GatedConnections;

// Gives one "rest=text" entry per visible button whose object name starts with the prefix. With
// the prefix "integration_card_button_", a button named "integration_card_button_garmin" that
// reads "Open" becomes "garmin=Open".
QStringList visibleButtonTexts(QWidget *root, const QString &prefix)
{
    QStringList texts;
    for (auto *button : root->findChildren<QAbstractButton *>()) {
        // isVisibleTo(root) leaves out a button whose ancestor below root is hidden, but does not
        // depend on root itself being on screen.
        if (button->objectName().startsWith(prefix) && button->isVisibleTo(root))
            texts << button->objectName().mid(prefix.size()) + u'=' + button->text();
    }
    // Sorted so that the expected lists do not depend on the order of the widgets in the tree.
    texts.sort();
    return texts;
}

// Counts by prefix, not by whole name: "integration_tile_" matches "integration_tile_oura" and
// also a visible "integration_tile_connected" mark. A test that counts tiles this way therefore
// needs no connected mark on screen.
int visibleCount(QWidget *root, const QString &prefix)
{
    int count = 0;
    for (auto *widget : root->findChildren<QWidget *>()) {
        if (widget->objectName().startsWith(prefix) && widget->isVisibleTo(root))
            ++count;
    }
    return count;
}

class IntegrationsPageTest : public tavrolo::testing::ThemedTest
{
protected:
    // Member initialisers run before SetUp, so m_controller's constructor has already run when the
    // connections are registered here.
    void SetUp() override
    {
        ThemedTest::SetUp();
        runtime::ServiceRegistry::instance().put<IntegrationConnections>(m_connections);
    }

    // The page has no parent, so the fixture deletes it, and does so before the services it was
    // built over leave the registry. Deleting a null m_page does nothing, which covers a test that
    // never showed one.
    void TearDown() override
    {
        delete m_page;
        runtime::ServiceRegistry::instance().deleteAll();
        ThemedTest::TearDown();
    }

    // Meant to be called once per test: a second call would overwrite m_page, and TearDown deletes
    // just the page it points to.
    IntegrationsPage *showPage(int width, int height = 800)
    {
        m_page = new IntegrationsPage(runtime::ServiceRegistry::instance(), m_controller);
        m_page->resize(width, height);
        m_page->show();
        settleEvents(10);
        return m_page;
    }

    // The registry holds this same object, so a test can change open and connected while the page
    // is up.
    std::shared_ptr<GatedConnections> m_connections = std::make_shared<GatedConnections>();
    std::shared_ptr<IntegrationsPageController> m_controller =
        std::make_shared<IntegrationsPageController>(runtime::ServiceRegistry::instance());
    IntegrationsPage *m_page = nullptr;
};

TEST_F(IntegrationsPageTest, CardsReadOpenUntilTheStatusesLoadAndThenManageOrConnect)
{
    // Set before the page is shown, so that the page can be read while the controller still has no
    // statuses.
    m_connections->open = false;
    m_connections->connected = {QStringLiteral("polar")};
    IntegrationsPage *page = showPage(1280);

    EXPECT_EQ(visibleButtonTexts(page, QStringLiteral("integration_card_button_")),
              (QStringList{QStringLiteral("garmin=Open"),
                           QStringLiteral("intervals=Open"),
                           QStringLiteral("oura=Open"),
                           QStringLiteral("polar=Open")}));
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_card_status")), 0);
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_card_tavrolo")), 0);

    m_connections->open = true;
    // The wait ends when the controller has its data; the events settled after it let the cards
    // catch up before they are read.
    ASSERT_TRUE(waitFor([&] { return !m_controller->integrationStatuses().empty(); }));
    settleEvents();
    EXPECT_EQ(visibleButtonTexts(page, QStringLiteral("integration_card_button_")),
              (QStringList{QStringLiteral("garmin=Connect"),
                           QStringLiteral("intervals=Connect"),
                           QStringLiteral("oura=Connect"),
                           QStringLiteral("polar=Manage")}));
    // A status stands on each of the four cards once loaded, on the unconnected ones too.
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_card_status")), 4);
}

TEST_F(IntegrationsPageTest, TheWidthChoosesTheLayoutAndClosingThePaneReloadsTheStatuses)
{
    // A width of 899 must give tiles and 1280 must give cards with a side pane; the test does not
    // pin where between them the switch lies.
    IntegrationsPage *page = showPage(899);
    EXPECT_FALSE(page->isWideLayout());
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_tile_")), 4);
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_card_")), 0);

    page->resize(1280, 800);
    settleEvents(10);
    ASSERT_TRUE(page->isWideLayout());
    QWidget *pane = page->findChild<QWidget *>(QStringLiteral("integrations_list_pane"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->width(), IntegrationsPage::listPaneWidth);

    tavrolo::testing::clickCentre(
        page->findChild<QWidget *>(QStringLiteral("integration_card_button_garmin")));
    ASSERT_TRUE(m_controller->selectedIntegration().has_value());
    EXPECT_EQ(m_controller->selectedIntegration()->name, QStringLiteral("garmin"));
    // The target width changes with the click itself, while the pane's real width is waited for
    // below because it may arrive later.
    EXPECT_EQ(page->listPaneTargetWidth(), IntegrationsPage::selectedListPaneWidth);
    ASSERT_TRUE(waitFor([&] {
        // Looked up again on each try, so that a pane rebuilt in the meantime is not read through
        // an old pointer.
        pane = page->findChild<QWidget *>(QStringLiteral("integrations_list_pane"));
        return pane && pane->width() == IntegrationsPage::selectedListPaneWidth;
    }));
    auto *view = page->findChild<IntegrationView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->integration().name, QStringLiteral("garmin"));

    // Narrowed, the list alone; widened again, the selected page on the right.
    page->resize(899, 800);
    settleEvents(10);
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_tile_")), 4);
    // Narrowing removes the view but not the controller's selection, which is why the view is back
    // after widening without another click.
    EXPECT_EQ(page->findChild<IntegrationView *>(), nullptr);
    page->resize(1280, 800);
    settleEvents(10);
    ASSERT_NE(page->findChild<IntegrationView *>(), nullptr);

    // Taken just before closing, so that checks made by earlier loads cannot satisfy the
    // comparison at the end.
    const int checksBefore = m_connections->checks;
    QWidget *close = nullptr;
    ASSERT_TRUE(waitFor([&] {
        close = page->findChild<QWidget *>(QStringLiteral("integration_page_close"));
        return close && close->isVisible();
    }));
    tavrolo::testing::clickCentre(close);
    EXPECT_FALSE(m_controller->selectedIntegration().has_value());
    EXPECT_EQ(page->listPaneTargetWidth(), IntegrationsPage::listPaneWidth);
    // Waiting for the pane to widen again also gives the reload time to start before its checks
    // are counted.
    ASSERT_TRUE(waitFor([&] {
        pane = page->findChild<QWidget *>(QStringLiteral("integrations_list_pane"));
        return pane && pane->width() == IntegrationsPage::listPaneWidth;
    }));
    EXPECT_GT(m_connections->checks, checksBefore);
}

TEST_F(IntegrationsPageTest, TilesMarkTheConnectedAndNameTheirConnectionMethods)
{
    m_connections->connected = {QStringLiteral("oura")};
    IntegrationsPage *page = showPage(600);
    ASSERT_TRUE(waitFor([&] { return !m_controller->integrationStatuses().empty(); }));
    settleEvents();
    EXPECT_EQ(visibleCount(page, QStringLiteral("integration_tile_connected")), 1);
    QWidget *oura = page->findChild<QWidget *>(QStringLiteral("integration_tile_oura"));
    ASSERT_NE(oura, nullptr);
    // The count above allows one mark in the whole page; finding it under Oura's tile shows that
    // it sits on the right one.
    EXPECT_NE(oura->findChild<QWidget *>(QStringLiteral("integration_tile_connected")), nullptr);
}

TEST_F(IntegrationsPageTest, InFinnishTheScreenAndThePageSpeakFinnish)
{
    const auto previous = l10n::L10n::active();
    // The active language outlives the test, so the guard puts it back even when a failed ASSERT
    // returns early.
    const auto restore = qScopeGuard([previous] { l10n::L10n::setActive(previous); });
    l10n::L10n::setActive(l10n::AppLocalizations::finnish());
    m_connections->open = false;
    m_connections->connected = {QStringLiteral("garmin")};
    IntegrationsPage *page = showPage(1280);
    // The list is sorted, so Garmin's button comes first.
    EXPECT_EQ(visibleButtonTexts(page, QStringLiteral("integration_card_button_")).first(),
              QStringLiteral("garmin=Avaa"));
    m_connections->open = true;
    ASSERT_TRUE(waitFor([&] { return !m_controller->integrationStatuses().empty(); }));
    settleEvents();
    EXPECT_EQ(visibleButtonTexts(page, QStringLiteral("integration_card_button_")),
              (QStringList{QStringLiteral("garmin=Hallinta"),
                           QStringLiteral("intervals=Yhdistä"),
                           QStringLiteral("oura=Yhdistä"),
                           QStringLiteral("polar=Yhdistä")}));
    QStringList statuses;
    for (const QLabel *label :
         page->findChildren<QLabel *>(QStringLiteral("integration_card_status")))
        if (label->isVisibleTo(page))
            statuses << label->text();
    statuses.sort();
    EXPECT_EQ(statuses,
              (QStringList{QStringLiteral("Ei yhdistetty"),
                           QStringLiteral("Ei yhdistetty"),
                           QStringLiteral("Ei yhdistetty"),
                           QStringLiteral("Yhdistetty")}));
    bool descriptionInFinnish = false;
    // The text is read from the tooltip, and one matching card is enough.
    for (const QLabel *label :
         page->findChildren<QLabel *>(QStringLiteral("integration_card_description")))
        descriptionInFinnish |= label->toolTip() == QStringLiteral("Uni, valmius ja aktiivisuus");
    EXPECT_TRUE(descriptionInFinnish);

    // Garmin's page: its metric heading.
    m_controller->setSelectedIntegration(*catalogueEntry(QStringLiteral("garmin")));
    // The page is built after the selection changes, so the heading is polled for. isVisible,
    // unlike isVisibleTo, also needs the window itself to be shown.
    ASSERT_TRUE(waitFor([&] {
        for (const QLabel *label : page->findChildren<QLabel *>())
            if (label->isVisible() && label->text() == QStringLiteral("Mittaustyypit"))
                return true;
        return false;
    }));
}

TEST_F(IntegrationsPageTest, ScreenshotOfGarminsPageInLightAndDark)
{
    IntegrationsPage *page = showPage(1280, 800);
    ASSERT_TRUE(waitFor([&] { return !m_controller->integrationStatuses().empty(); }));
    m_controller->setSelectedIntegration(*catalogueEntry(QStringLiteral("garmin")));
    // Lets the selected page, and further down the new theme, finish appearing before the picture
    // is taken.
    tavrolo::testing::runFor(600);
    const QImage light = page->grab().toImage();
    m_theme->setDarkMode(true);
    tavrolo::testing::runFor(600);
    const QImage dark = page->grab().toImage();
    // A grabbed image is measured in device pixels, so this size holds at a device pixel ratio of
    // 1.
    EXPECT_EQ(light.size(), QSize(1280, 800));
    // The pictures are not compared with a reference; the test asks only that saving gives a
    // non-empty result.
    EXPECT_FALSE(
        tavrolo::testing::saveScreenshot(light, QStringLiteral("integrations.png")).isEmpty());
    EXPECT_FALSE(
        tavrolo::testing::saveScreenshot(dark, QStringLiteral("integrations-dark.png")).isEmpty());
}

// An entry whose provider registered a page of its own opens that page, which closes the view
// through the view's own close.
TEST(IntegrationViewPages, AnEntryOpensThePageItsProviderRegistered)
{
    runtime::ServiceRegistry registry;
    const auto pages = std::make_shared<IntegrationPages>();
    // Declared before the view and filled by the factory below, which captures it by reference, so
    // it has to outlive that factory's use.
    std::function<void()> closeOfPage;
    pages->set(QStringLiteral("garmin"),
               [&closeOfPage](const AvailableIntegration &integration,
                              std::function<void()> onClose) -> QWidget * {
                   closeOfPage = std::move(onClose);
                   auto *page = new QLabel(integration.displayName);
                   page->setObjectName(QStringLiteral("provider_page"));
                   return page;
               });
    registry.put(pages);

    // Declared before the view, whose close callback refers to it.
    int closed = 0;
    const IntegrationView view(
        registry, *catalogueEntry(QStringLiteral("garmin")), [&closed] { ++closed; });
    ASSERT_NE(view.page(), nullptr);
    EXPECT_EQ(view.page()->objectName(), QStringLiteral("provider_page"));
    // The factory makes its page without a parent; the view adopts it and so deletes it along with
    // itself.
    EXPECT_EQ(view.page()->parent(), &view);
    // An ASSERT, because calling an empty std::function would throw.
    ASSERT_TRUE(closeOfPage);
    closeOfPage();
    EXPECT_EQ(closed, 1);
}

} // namespace
} // namespace tavrolo::integrations
