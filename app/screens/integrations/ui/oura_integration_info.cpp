/*
 * Supplies the content of the Oura page and leaves its behaviour to the base page. The constructor
 * builds the config and passes it on with the controller; the config in turn carries a factory for
 * the overview block. Texts are picked when each function runs, so what has been built keeps the
 * language of that moment.
 */
#include "screens/integrations/ui/oura_integration_info.h"

#include "features/integrations/oura/oura_integration_info_controller.h"
#include "l10n/l10n.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QVBoxLayout>

namespace tavrolo::integrations {

using l10n::L10n;

IntegrationInfoConfig ouraIntegrationInfoConfig()
{
    ConnectionInfo connection;
    connection.helpText = L10n::pick(u"Connect opens Oura in your browser. After you approve "
                                     u"access, Tavrolo returns here automatically.",
                                     u"Yhdistäminen avaa Ouran selaimessa. Kun hyväksyt "
                                     u"käyttöoikeuden, Tavrolo palaa tänne automaattisesti.");
    connection.webHelpText = L10n::pick(u"If Tavrolo cannot return automatically, continue in the "
                                        u"browser to finish connecting.",
                                        u"Jos Tavrolo ei palaa automaattisesti, viimeistele "
                                        u"yhdistäminen jatkamalla selaimessa.");
    connection.connectButtonLabel = L10n::pick(u"Connect Oura", u"Yhdistä Oura");
    connection.webFallbackButtonLabel = L10n::pick(u"Continue in browser", u"Jatka selaimessa");
    // Ties the browser fallback button to trouble with connecting, which is the case webHelpText
    // above speaks of; the two belong together.
    connection.webFallbackVisibility = FallbackButtonVisibility::afterTrouble;
    // overviewSections holds functions, not widgets, so the config can be made and passed around
    // without creating any UI. Each call returns a new section without a parent, which the caller
    // has to place.
    return {.title = QStringLiteral("Oura"),
            .integrationKey = QStringLiteral("oura"),
            .overviewSections = {[] { return new OuraOverviewSection; }},
            .connectionInfo = std::move(connection),
            .historicalImport = std::nullopt};
}

OuraOverviewSection::OuraOverviewSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("oura_overview_section"));
    const auto &text = kit::ThemeService::current().app.text;
    auto *column = new QVBoxLayout(this);
    // Layout spacing is zero, so the gaps are explicit: 12 between title and box, and a bottom
    // margin of 16 that separates the block from whatever follows it.
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(kit::makeStyledLabel(
        L10n::pick(u"Oura in Tavrolo", u"Oura Tavrolossa"), text.titleMedium, this));
    column->addSpacing(12);
    column->addWidget(kit::makeTavroloTextInfoBox(
        L10n::pick(u"Read-only", u"Vain luku"),
        L10n::pick(u"Tavrolo downloads your Oura data for viewing and analysis on this device. "
                   u"Nothing is written back to your Oura account.",
                   u"Tavrolo lataa Oura-datasi tällä laitteella tarkasteltavaksi ja "
                   u"analysoitavaksi. Mitään ei kirjoiteta takaisin Oura-tilillesi."),
        this));
}

// The controller is moved to the base and no typed copy is kept, as nothing here uses Oura's own
// members. Converting the pointer to the base page's controller type needs the full class, hence
// the controller header included above; the page's header gets by with a forward declaration.
OuraIntegrationInfo::OuraIntegrationInfo(
    std::shared_ptr<oura_integration::OuraIntegrationInfoController> controller,
    std::function<void()> onClose,
    QWidget *parent)
    : BaseIntegrationInfoPage(
        std::move(controller), ouraIntegrationInfoConfig(), std::move(onClose), parent)
{}

} // namespace tavrolo::integrations
