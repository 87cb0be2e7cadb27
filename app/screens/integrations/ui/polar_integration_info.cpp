/*
 * Provides the Polar page's content as plain data: an overview factory, the connection texts, and
 * the wording for importing an export file. The live connection and the history import are
 * described as a pair throughout, the import covering older data and the connection covering what
 * comes later. A change to how either works has to be carried through the overview, the config and
 * the dialog texts.
 */
#include "screens/integrations/ui/polar_integration_info.h"

#include "l10n/l10n.h"
#include "screens/integrations/ui/integration_overview_section.h"

namespace tavrolo::integrations {

namespace {
using l10n::L10n;

// Passed by address into the config as a factory, so its signature must stay free of parameters.
// Each call makes a new widget without a parent and picks the language then, not when the config
// was made. The overview note speaks of the import "below", which holds as long as the config
// fills historicalImport.
QWidget *polarOverviewSection()
{
    return new IntegrationOverviewSection(
        {.title = L10n::pick(u"Polar Flow in Tavrolo", u"Polar Flow Tavrolossa"),
         .accessLabel = L10n::pick(u"Read-only", u"Vain luku"),
         .accessText = L10n::pick(u"Tavrolo downloads your Polar Flow data for viewing and "
                                  u"analysis. Nothing is written back to Polar Flow.",
                                  u"Tavrolo lataa Polar Flow -datasi tarkastelua ja analyysiä "
                                  u"varten. Mitään ei kirjoiteta takaisin Polar Flow’hun."),
         .dataTitle = L10n::pick(u"Data in Tavrolo", u"Data Tavrolossa"),
         .dataText = L10n::pick(
             u"Tavrolo can use Polar training sessions, daily activity, 24/7 heart rate, sleep, "
             u"nightly recharge, and recovery-related data when available.",
             u"Tavrolo voi käyttää Polarin harjoituksia, päivittäistä aktiivisuutta, 24/7-sykettä, "
             u"unta, Nightly Recharge -tietoja ja palautumiseen liittyvää dataa, kun niitä on "
             u"saatavilla."),
         .overviewNote = L10n::pick(
             u"Polar limits some live API history. Use the export import below to backfill older "
             u"data, then keep the connection active for ongoing updates.",
             u"Polar rajoittaa osaa live-rajapinnan historiasta. Käytä alla olevaa vientituontia "
             u"vanhemman datan täydentämiseen ja pidä yhteys päällä tulevia päivityksiä "
             u"varten.")});
}
} // namespace

// The texts for browserConnectionInfo go in as pairs, English before Finnish: first the help text,
// then the button label. All four are string literals, so a swapped pair would still compile and
// show the wrong language.
IntegrationInfoConfig polarIntegrationInfoConfig()
{
    ConnectionInfo connection = browserConnectionInfo(
        u"Connect opens Polar Flow in your browser. After you approve access, Tavrolo returns "
        u"here automatically.",
        u"Yhdistäminen avaa Polar Flow’n selaimessa. Kun hyväksyt käyttöoikeuden, Tavrolo palaa "
        u"tänne automaattisesti.",
        u"Connect Polar",
        u"Yhdistä Polar");
    // Serves as both the link's target and its visible text, so the page shows the very address it
    // opens.
    const QString help = QStringLiteral(
        "https://support.polar.com/en/how-to-download-all-your-data-from-polar-flow");
    // Setting historicalImport is what distinguishes this config from one with a live connection
    // alone, where the field is std::nullopt. The two import notes are separate list entries: the
    // first explains how far back the connection reaches, the second how to combine it with the
    // import.
    return {.title = QStringLiteral("Polar"),
            .integrationKey = QStringLiteral("polar"),
            .overviewSections = {&polarOverviewSection},
            .connectionInfo = std::move(connection),
            .historicalImport = HistoricalImportConfig{
                .title = QStringLiteral("Import old Polar history"),
                .description = QStringLiteral(
                    "Import data from a Polar export ZIP file or folder. This helps backfill "
                    "older data that Polar does not provide through the live connection."),
                .instructionsUrl = help,
                .instructionsLinkText = help,
                .importButtonLabel = QStringLiteral("Import Polar History"),
                .importNotes = {QStringLiteral("The Polar live connection has history limits. "
                                               "Training data starts from about one month before "
                                               "connection, while sleep and nightly recharge can "
                                               "be read further back."),
                                QStringLiteral("Use the export import for older history, then "
                                               "keep the OAuth connection active for ongoing "
                                               "updates.")}}};
}

// Description, button and error each name both accepted forms, a ZIP file or a folder, and so does
// the import description in polarIntegrationInfoConfig. If the accepted input changes, all four
// need the same edit. The fields are set by name, and designated initialisers must follow the
// order in which the struct declares them.
HistoryImportDialogTexts polarHistoryImportDialogTexts()
{
    return {.title = QStringLiteral("Import Historical Polar Data"),
            .description = QStringLiteral(
                "Select the ZIP file or directory containing your Polar export data files."),
            .selectButtonLabel = QStringLiteral("Select Polar Export (Zip or Folder)"),
            .noPathText = QStringLiteral("No file or directory selected"),
            .fieldError =
                QStringLiteral("Please select a ZIP file or directory with Polar export data"),
            .buttonAbovePath = true};
}

} // namespace tavrolo::integrations
