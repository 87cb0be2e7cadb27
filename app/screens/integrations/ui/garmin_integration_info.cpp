/*
 * Supplies the Garmin content for the shared integration page and the shared history-import
 * dialog, so provider differences stay in data and not in widget code. One function returns the
 * page settings, which hold a pointer to the local overview builder, a browser connection section
 * and an export-import section; the other returns the texts of the dialog. The functions share no
 * state and can be called in any order.
 */
#include "screens/integrations/ui/garmin_integration_info.h"

#include "l10n/l10n.h"
#include "screens/integrations/ui/integration_overview_section.h"

namespace tavrolo::integrations {

namespace {
using l10n::L10n;

// The language is picked while the section is being built, so a section keeps the texts of the
// language current at that moment. The caller gets an unparented widget and has to place it in a
// parent or layout.
QWidget *garminOverviewSection()
{
    return new IntegrationOverviewSection(
        {.title = L10n::pick(u"Garmin Connect in Tavrolo", u"Garmin Connect Tavrolossa"),
         .accessLabel = L10n::pick(u"Read-only", u"Vain luku"),
         .accessText = L10n::pick(u"Tavrolo downloads your Garmin Connect data for viewing and "
                                  u"analysis. Nothing is written back to Garmin Connect.",
                                  u"Tavrolo lataa Garmin Connect -datasi tarkastelua ja analyysiä "
                                  u"varten. Mitään ei kirjoiteta takaisin Garmin Connectiin."),
         .dataTitle = L10n::pick(u"Data in Tavrolo", u"Data Tavrolossa"),
         .dataText = L10n::pick(
             u"Tavrolo can use Garmin training sessions, daily activity summaries, sleep, heart "
             u"rate, heart rate zones, and power zones when available.",
             u"Tavrolo voi käyttää Garminin harjoituksia, päivittäisiä aktiivisuustiivistelmiä, "
             u"unta, sykettä, sykealueita ja tehoalueita, kun niitä on saatavilla."),
         .overviewNote = L10n::pick(
             u"For older history, import your Garmin Connect export below. The detailed metric "
             u"chips remain listed in Metric types.",
             u"Vanhempaa historiaa varten voit tuoda Garmin Connect -viennin alta. Tarkat "
             u"mittarisirut näkyvät edelleen kohdassa Mittarityypit.")});
}
} // namespace

IntegrationInfoConfig garminIntegrationInfoConfig()
{
    // Only the Garmin help text and Connect label are given here, each as an English and Finnish
    // pair in that order. The fallback texts and the fallback rule come from the helper.
    ConnectionInfo connection = browserConnectionInfo(
        u"Connect opens Garmin Connect in your browser. After you approve access, Tavrolo "
        u"returns here automatically.",
        u"Yhdistäminen avaa Garmin Connectin selaimessa. Kun hyväksyt käyttöoikeuden, Tavrolo "
        u"palaa tänne automaattisesti.",
        u"Connect Garmin",
        u"Yhdistä Garmin");
    // One string serves as both link target and visible link text, so the address the user reads
    // is the one that opens.
    const QString instructions =
        QStringLiteral("https://www.garmin.com/account/datamanagement/exportdata/");
    // The overview is stored as a function pointer and not as a widget: each call builds a new
    // section, and this config can be copied without sharing widgets.
    return {.title = QStringLiteral("Garmin Connect"),
            .integrationKey = QStringLiteral("garmin"),
            .overviewSections = {&garminOverviewSection},
            .connectionInfo = std::move(connection),
            .historicalImport = HistoricalImportConfig{
                .title = QStringLiteral("Import old Garmin history"),
                .description = QStringLiteral(
                    "Import data from a Garmin Connect export ZIP file or folder. This is useful "
                    "for older history that is not available through the live connection."),
                .instructionsUrl = instructions,
                .instructionsLinkText = instructions,
                .importButtonLabel = QStringLiteral("Import Garmin History"),
                .importNotes = {QStringLiteral(
                    "Select the downloaded export from Garmin Connect. Tavrolo can find and "
                    "import supported FIT files from the export.")}}};
}

HistoryImportDialogTexts garminHistoryImportDialogTexts()
{
    // With buttonAbovePath false the dialog puts the path line first and the select button under
    // it. The fieldError text stays hidden until a source has been asked for.
    return {.title = QStringLiteral("Import Historical Garmin Connect Data"),
            .description = QStringLiteral(
                "Select either a zip file or folder containing your Garmin Connect export data."),
            .selectButtonLabel = QStringLiteral("Select Garmin Export (Zip or Folder)"),
            .noPathText = QStringLiteral("No file or folder selected"),
            .fieldError =
                QStringLiteral("Please select a Garmin Connect export zip file or folder"),
            .buttonAbovePath = false};
}

} // namespace tavrolo::integrations
