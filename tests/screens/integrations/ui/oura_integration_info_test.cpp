/*
 * Opens the Oura page in a window and checks what can be read on it in English and in Finnish,
 * then shoots it in the light and the dark theme. Both tests build the page through openOura,
 * which takes its dependencies from the shared service registry. The language test switches the
 * active localization, which is shared state, before it builds the view, lets the event loop
 * settle and then compares the collected texts with the expected ones. It ends by checking that
 * the registry's two lookups lead to one controller.
 */
#include "screens/integrations/ui/oura_integration_info.h"

#include "features/integrations/integration_info_controller.h"
#include "features/integrations/oura/oura_integration_info_controller.h"
#include "l10n/l10n.h"
#include "screens/integrations/ui/integration_view.h"
#include "support/event_turns.h"
#include "support/screenshots.h"
#include "support/window_shots.h"
#include "tests/features/integrations/integration_fixture.h"
#include "tests/screens/integrations/ui/integration_page_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavrolo::integrations {
namespace {

/// Every text a label or a button of the page shows.
QStringList shownTexts(QWidget *root)
{
    // Visibility is asked relative to the window, so a widget inside a hidden section is left out
    // even though findChildren returns it.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    // Buttons are not QLabels and need a pass of their own. The labels therefore come before the
    // buttons whatever the layout, and callers should test for membership, not order.
    for (const QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(root->window()))
            texts << button->text();
    }
    return texts;
}

/// The Oura entry of the integrations view in a window, over the registered Oura controller.
class OuraIntegrationInfoTest : public testing::IntegrationPageFixture
{
protected:
    // The window becomes the parent of the view and deletes it, so the returned pointer is valid
    // no longer than the window. The catalogue entry is dereferenced without a check, so "oura"
    // must be in the catalogue.
    static IntegrationView *openOura(QWidget &window)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto *view = new IntegrationView(
            runtime::ServiceRegistry::instance(),
            *catalogueEntry(QStringLiteral("oura")),
            [] {},
            &window);
        column->addWidget(view);
        view->show();
        return view;
    }
};

TEST_F(OuraIntegrationInfoTest, ThePageSpeaksTheActiveLanguageAndOffersNoImport)
{
    struct Case
    {
        const char *language;
        std::optional<l10n::AppLocalizations> localizations;
        QStringList texts;
    };

    const std::vector<Case> cases{
        {"English",
         l10n::AppLocalizations::english(),
         {QStringLiteral("Oura in Tavrolo"),
          QStringLiteral("Read-only"),
          QStringLiteral("Tavrolo downloads your Oura data for viewing and analysis on this "
                         "device. Nothing is written back to your Oura account."),
          QStringLiteral("Connect Oura"),
          QStringLiteral("Continue in browser")}},
        {"Finnish",
         l10n::AppLocalizations::finnish(),
         {QStringLiteral("Oura Tavrolossa"),
          QStringLiteral("Vain luku"),
          QStringLiteral("Tavrolo lataa Oura-datasi tällä laitteella tarkasteltavaksi ja "
                         "analysoitavaksi. Mitään ei kirjoiteta takaisin Oura-tilillesi."),
          QStringLiteral("Yhdistä Oura"),
          QStringLiteral("Jatka selaimessa")}},
    };
    // The guard puts the earlier language back on each way out, including the early return of a
    // failed ASSERT, so later tests don't run in Finnish.
    const auto previous = l10n::L10n::active();
    const auto restore = qScopeGuard([previous] { l10n::L10n::setActive(previous); });
    for (const Case &test : cases) {
        SCOPED_TRACE(test.language);
        // Set before the view exists: this covers a page built in the language, not one that is
        // open while the language changes.
        l10n::L10n::setActive(test.localizations);
        QWidget window;
        window.resize(1100, 900);
        IntegrationView *view = openOura(window);
        window.show();
        tavrolo::testing::settleEvents(10);

        ASSERT_NE(qobject_cast<OuraIntegrationInfo *>(view->page()), nullptr);
        const QStringList texts = shownTexts(&window);
        // The page may show more than these texts; each expected one must match a whole label or
        // button text.
        for (const QString &text : test.texts)
            EXPECT_TRUE(texts.contains(text)) << text.toStdString();
        // findChild also returns hidden widgets, so the import section must not exist at all, not
        // just be invisible.
        EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("integration_history_import")),
                  nullptr);
    }
    // The page works with the controller made at start-up, registered by type and by key.
    const auto controller = runtime::ServiceRegistry::instance()
                                .find<oura_integration::OuraIntegrationInfoController>();
    // Comparing addresses proves that both registrations share one object; two separate
    // controllers with equal contents would fail.
    EXPECT_EQ(runtime::ServiceRegistry::instance()
                  .find<IntegrationInfoController>(QStringLiteral("oura"))
                  .get(),
              controller.get());
    EXPECT_EQ(controller->integration().displayName, QStringLiteral("Oura"));
}

TEST_F(OuraIntegrationInfoTest, ThePageInLightAndDark)
{
    const auto shots = tavrolo::testing::shootWindowInBothThemes(
        *m_theme, QSize(1100, 900), [](QWidget &window) { (void)openOura(window); });
    EXPECT_FALSE(tavrolo::testing::saveSideBySide(
                     shots.first, shots.second, QStringLiteral("oura_integration_page.png"))
                     .isEmpty());
}

} // namespace
} // namespace tavrolo::integrations
