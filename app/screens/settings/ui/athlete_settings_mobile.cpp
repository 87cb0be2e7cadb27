/*
 * Shows the athlete profile as a scrolling list of settings rows and edits it through dialogs and
 * zone sheets. sectionsOf describes the rows as data, rebuild turns them into tiles, and a tile's
 * key leads through tap to the matching coroutine. Simple edits go through store to the shared
 * notifier, whose changed signal rebuilds the list, so the page keeps no copy of the profile. Zone
 * edits run on a separate notifier per sheet and reach the profile only through saveZones. The
 * coroutines hold the page weakly and check it after each wait before using it.
 */
#include "screens/settings/ui/athlete_settings_mobile.h"

#include "features/settings/athlete_settings_notifier.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/zone_notifiers.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/zone_input_row.h"
#include "screens/settings/ui/zone_mobile_editors.h"
#include "screens/settings/ui/zone_selection_bottom_sheet.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/form/ios_settings_list_tile.h"
#include "ui_kit/kit/form/ios_settings_scroll_view.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QDate>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::settings_ui {

namespace {

using l10n::L10n;

QString notSet()
{
    return L10n::pick(u"Not set", u"Ei asetettu");
}

int currentYear()
{
    return QDate::currentDate().year();
}

// One settings row: its key (also its object name's end), texts, value and kind.
struct RowSpec
{
    // Also what tap compares, so a renamed key must be changed there too. It points to a string
    // literal and is never freed.
    const char *key;
    QString title;
    QString subtitle{};
    QString value{};
    kit::IosSettingsListTileType type = kit::IosSettingsListTileType::Navigation;
};

// One titled group of rows. The key ends the group's object name, and "zones" also changes the
// names of its rows in rebuild.
struct SectionSpec
{
    const char *key;
    QString header;
    std::vector<RowSpec> rows;
    QString footer{};
};

// Describes the whole page for one state of the profile. Texts are picked and numbers formatted
// during the call, so a later change needs a new call. Optional values that are absent show the
// "Not set" text, and a weight of 72 reads "72.0 kg".
std::vector<SectionSpec> sectionsOf(const settings::AthleteSettings &s)
{
    const QString unset = notSet();
    return {
        {"heart-rate",
         L10n::pick(u"Heart rate", u"Syke"),
         {{"max-heart-rate",
           L10n::pick(u"Max heart rate", u"Maksimisyke"),
           {},
           QString::number(s.maxHeartRate) + QStringLiteral(" bpm")},
          {"birth-year",
           L10n::pick(u"Year of birth", u"Syntymävuosi"),
           L10n::pick(u"Used for age-graded performance",
                      u"Käytetään ikävakioidun suorituskyvyn laskentaan"),
           s.birthYear ? QString::number(*s.birthYear) : unset},
          {"reset-heart-rate",
           L10n::pick(u"Reset heart rate to default", u"Palauta syke oletusarvoon"),
           {},
           {},
           kit::IosSettingsListTileType::Action}}},
        {"power",
         L10n::pick(u"Power", u"Teho"),
         {{"ftp",
           L10n::pick(u"FTP (functional threshold power)", u"FTP (toiminnallinen kynnysteho)"),
           {},
           QString::number(s.ftp) + QStringLiteral(" W")},
          {"weight",
           L10n::pick(u"Weight", u"Paino"),
           {},
           QString::number(s.weightKg, 'f', 1) + QStringLiteral(" kg")}}},
        {"units",
         L10n::pick(u"Units", u"Yksiköt"),
         {{"speed-unit",
           L10n::pick(u"Pace unit", u"Vauhdin yksikkö"),
           {},
           s.speedUnit == settings::SpeedUnit::miles ? QStringLiteral("min/mi")
                                                     : QStringLiteral("min/km")}}},
        {"zones",
         L10n::pick(u"Training zones", u"Harjoitusalueet"),
         {{"heart_rate",
           L10n::pick(u"Heart rate zones", u"Sykealueet"),
           L10n::pick(u"Customize your training zones", u"Mukauta harjoitusalueita")},
          {"power",
           L10n::pick(u"Power zones", u"Tehoalueet"),
           L10n::pick(u"Set FTP and power zones", u"Aseta FTP ja tehoalueet")},
          {"pace",
           L10n::pick(u"Pace zones", u"Vauhtialueet"),
           L10n::pick(u"Configure running pace zones", u"Määritä juoksun vauhtialueet")}}},
        {"thresholds",
         L10n::pick(u"Performance thresholds", u"Suorituskyvyn kynnykset"),
         {{"ftpa",
           L10n::pick(u"FTPa (threshold pace)", u"FTPa (kynnysvauhti)"),
           {},
           formatFtpa(s.ftpa, unset)},
          {"lthr",
           L10n::pick(u"LTHR (lactate threshold HR)", u"LTHR (laktaattikynnyksen syke)"),
           {},
           s.lthr ? QString::number(*s.lthr) + QStringLiteral(" bpm") : unset},
          {"vo2max",
           L10n::pick(u"VO2 max", u"VO2 Max"),
           {},
           s.vo2max ? QString::number(*s.vo2max, 'f', 1) : unset}},
         L10n::pick(u"These values are used for training analysis. They can be set manually or "
                    u"are estimated automatically from your training data.",
                    u"Näitä arvoja käytetään harjoitusanalyysissä. Ne voidaan asettaa "
                    u"manuaalisesti tai arvioida automaattisesti harjoitustiedoistasi.")},
    };
}

// What the speed unit picker offers.
struct SpeedUnitOption
{
    settings::SpeedUnit unit;
    QString label;

    // The unit alone decides, so the picker can match the current choice whatever the label says.
    bool operator==(const SpeedUnitOption &other) const { return unit == other.unit; }
};

// Deleted on a later turn, after the sheet's editor that points at it.
template<typename T>
std::shared_ptr<T> makeZoneNotifier()
{
    return std::shared_ptr<T>(new T, [](T *notifier) { notifier->deleteLater(); });
}

// Copies the sheet's zones into the profile, stores it in the repository, then passes the same
// copy to the notifier and confirms with a snackbar. Everything is taken by value, since the
// coroutine may outlast the sheet and the page; the shares keep the services and the zone notifier
// alive until it ends.
QCoro::Task<void> saveZones(QPointer<QWidget> page,
                            std::shared_ptr<settings::AthleteSettingsNotifier> notifier,
                            std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository,
                            std::shared_ptr<settings::ZoneNotifier> zones,
                            QString savedText)
{
    // The profile as it is now, so a change made elsewhere while the sheet was open stays.
    settings::AthleteSettings copy = notifier->settings();
    // The notifier's real type tells which part of the profile to replace; the rest keeps its
    // current value. Heart rate and power zones bring along the maximum or the FTP they were
    // edited with, whereas pace zones bring only themselves.
    if (auto *heart = qobject_cast<settings::HeartRateZoneNotifier *>(zones.get())) {
        copy.maxHeartRate = heart->getMaxHeartRate();
        copy.heartRateZones = heart->getZones();
    } else if (auto *power = qobject_cast<settings::PowerZoneNotifier *>(zones.get())) {
        copy.ftp = power->getFtp();
        copy.powerZones = power->getZones();
    } else if (auto *pace = qobject_cast<settings::PaceZoneNotifier *>(zones.get())) {
        copy.paceZones = pace->getZones();
    }
    auto storing = repository->saveSettings(copy);
    (void)co_await std::move(storing);
    if (!page)
        co_return;
    auto updating = notifier->updateSettings(copy);
    (void)co_await std::move(updating);
    if (page)
        kit::showTavroloSuccessSnackbar(page, savedText);
}

} // namespace

// Minutes and two-digit seconds: 270 gives "4:30 /km" and 245 gives "4:05 /km". Without the zero
// padding the second would read "4:5".
QString formatFtpa(std::optional<std::int64_t> seconds, const QString &whenUnset)
{
    if (!seconds)
        return whenUnset;
    return QStringLiteral("%1:%2 /km")
        .arg(*seconds / 60)
        .arg(*seconds % 60, 2, 10, QLatin1Char('0'));
}

// Expects exactly one colon with a whole number on each side, blanks allowed: "4:30" gives 4 * 60
// + 30 = 270. Empty text, "4", "4:" and "1:04:30" give none.
std::optional<std::int64_t> parsePaceInput(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool minutesOk = false;
    bool secondsOk = false;
    const qlonglong minutes = parts[0].trimmed().toLongLong(&minutesOk);
    const qlonglong seconds = parts[1].trimmed().toLongLong(&secondsOk);
    if (!minutesOk || !secondsOk)
        return std::nullopt;
    return minutes * 60 + seconds;
}

// 220 minus the age, with 30 assumed when no birth year is set. Born in 1985, the year 2025 gives
// 220 - 40 = 180; an unknown year gives 190. The age is a plain difference of years, so the
// birthday plays no part.
std::int64_t ageBasedMaxHeartRate(std::optional<std::int64_t> birthYear, int year)
{
    const std::int64_t age = birthYear ? year - *birthYear : 30;
    return 220 - age;
}

// Fills the page at once, then follows the notifier and the theme. The registry is kept by
// reference for later lookups and must outlive the page.
AthleteSettingsMobile::AthleteSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_notifier(registry.find<settings::AthleteSettingsNotifier>())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("athlete-settings-mobile"));
    m_column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // Queued, so the rebuild runs on a later turn of the event loop rather than inside the update
    // that emitted the signal. Tiles are therefore not replaced in the middle of the code that
    // changed the profile.
    connect(m_notifier.get(),
            &settings::AthleteSettingsNotifier::changed,
            this,
            &AthleteSettingsMobile::rebuild,
            Qt::QueuedConnection);
    // The rows take the colours of the theme in effect.
    if (const auto theme = kit::ThemeService::registered())
        connect(
            theme.get(), &kit::ThemeService::themeChanged, this, &AthleteSettingsMobile::rebuild);
}

// Replaces the whole list instead of updating single tiles, so every shown text comes from the
// same profile and theme. The widgets are new each time; nothing should hold on to a tile across a
// rebuild.
void AthleteSettingsMobile::rebuild()
{
    // Deleted later, not at once, because a rebuild may be reached while one of the old widgets is
    // still handling an event.
    if (m_content)
        m_content->deleteLater();
    const settings::AthleteSettings &current = m_notifier->settings();
    std::vector<QWidget *> sections;
    for (const SectionSpec &section : sectionsOf(current)) {
        std::vector<QWidget *> rows;
        for (const RowSpec &row : section.rows) {
            // An owned string for the lambda below, which lives as long as the tile.
            const QString key = QString::fromLatin1(row.key);
            kit::IosSettingsListTileOptions options{.title = row.title,
                                                    .subtitle = row.subtitle,
                                                    .onTap = [this, key] { tap(key); },
                                                    .type = row.type,
                                                    .valueText = row.value,
                                                    .minHeight = 44};
            auto *tile = new kit::IosSettingsListTile(std::move(options));
            // The suffix tells the zone rows from others by name: the row "power" becomes
            // "athlete-mobile-power-zones", and "heart_rate" becomes
            // "athlete-mobile-heart_rate-zones".
            tile->setObjectName(QStringLiteral("athlete-mobile-") + key
                                + (QLatin1String(section.key) == QLatin1String("zones")
                                       ? QStringLiteral("-zones")
                                       : QString()));
            rows.push_back(tile);
        }
        auto *group = new kit::IosSettingsSection({.header = section.header,
                                                   .footer = section.footer,
                                                   .children = std::move(rows),
                                                   .uppercaseHeader = true});
        group->setObjectName(QStringLiteral("athlete-mobile-section-")
                             + QString::fromLatin1(section.key));
        // Keeps the groups from stretching across a wide window.
        group->setMaximumWidth(tabletContentWidth);
        sections.push_back(group);
    }
    // Empty space after the last section, added as a section of its own.
    auto *gap = new QWidget;
    gap->setFixedHeight(32);
    sections.push_back(gap);
    auto *scroll = new kit::IosSettingsScrollView(sections, this);
    scroll->setObjectName(QStringLiteral("athlete-mobile-scroll"));
    m_content = scroll;
    m_column->addWidget(scroll);
}

// Sends a row's key to its editor. Each editor is a coroutine started without waiting, so the tap
// returns while the dialog is open. The current values are read here and passed by value, because
// neither the profile reference nor the row's text may be relied on after the first wait.
void AthleteSettingsMobile::tap(const QString &row)
{
    const QPointer<AthleteSettingsMobile> self(this);
    const settings::AthleteSettings &s = m_notifier->settings();
    const QString task = QStringLiteral("athlete setting");
    if (row == QLatin1String("max-heart-rate")) {
        runtime::fireAndForget(pickNumber(self,
                                          row,
                                          static_cast<int>(s.maxHeartRate),
                                          1,
                                          1000,
                                          L10n::pick(u"Max heart rate", u"Maksimisyke"),
                                          QStringLiteral("bpm")),
                               task);
    } else if (row == QLatin1String("birth-year")) {
        // An unset year opens the picker 30 years back, which agrees with the age that
        // ageBasedMaxHeartRate assumes. In 2025 that is 1995.
        runtime::fireAndForget(
            pickNumber(self,
                       row,
                       static_cast<int>(s.birthYear.value_or(currentYear() - 30)),
                       1920,
                       currentYear(),
                       L10n::pick(u"Year of birth", u"Syntymävuosi"),
                       {}),
            task);
    } else if (row == QLatin1String("ftp")) {
        runtime::fireAndForget(pickNumber(self,
                                          row,
                                          static_cast<int>(s.ftp),
                                          1,
                                          1000,
                                          L10n::pick(u"FTP (functional threshold power)",
                                                     u"FTP (toiminnallinen kynnysteho)"),
                                          QStringLiteral("W")),
                               task);
    } else if (row == QLatin1String("weight")) {
        // The picker works in whole kilograms, so a stored 72.4 opens at 72 and 72.5 at 73. The
        // stored weight changes only if a value is picked.
        runtime::fireAndForget(pickNumber(self,
                                          row,
                                          static_cast<int>(std::lround(s.weightKg)),
                                          20,
                                          300,
                                          L10n::pick(u"Weight (kg)", u"Paino (kg)"),
                                          QStringLiteral("kg")),
                               task);
    } else if (row == QLatin1String("lthr")) {
        // 165 is merely where the picker opens when no threshold is set; it is not stored unless
        // picked.
        runtime::fireAndForget(pickNumber(self,
                                          row,
                                          static_cast<int>(s.lthr.value_or(165)),
                                          100,
                                          220,
                                          L10n::pick(u"LTHR (lactate threshold HR)",
                                                     u"LTHR (laktaattikynnyksen syke)"),
                                          QStringLiteral("bpm")),
                               task);
    } else if (row == QLatin1String("reset-heart-rate")) {
        runtime::fireAndForget(confirmReset(self), task);
    } else if (row == QLatin1String("speed-unit")) {
        runtime::fireAndForget(pickSpeedUnit(self), task);
    } else if (row == QLatin1String("ftpa") || row == QLatin1String("vo2max")) {
        runtime::fireAndForget(editText(self, row), task);
    } else {
        // The remaining keys are those of the zone rows; navigateToZoneSettings ignores any it
        // does not know.
        navigateToZoneSettings(row);
    }
}

// Applies one change to a fresh copy of the profile and hands the copy to the notifier. Callers
// come here after their dialog has closed, so edits made elsewhere in the meantime are kept. The
// change function runs before this returns and may therefore capture locals by reference.
void AthleteSettingsMobile::store(const std::function<void(settings::AthleteSettings &)> &change)
{
    settings::AthleteSettings changed = m_notifier->settings();
    change(changed);
    runtime::fireAndForget(m_notifier->updateSettings(std::move(changed)),
                           QStringLiteral("athlete settings update"));
}

// One picker for all whole-number rows; the key decides which field receives the result. The key
// is an owned copy, as the tapped tile may be replaced while the dialog is open. A new numeric row
// needs a branch both here and in tap, otherwise the picked value goes nowhere.
QCoro::Task<void> AthleteSettingsMobile::pickNumber(QPointer<AthleteSettingsMobile> page,
                                                    QString row,
                                                    int initial,
                                                    int minimum,
                                                    int maximum,
                                                    QString title,
                                                    QString suffix)
{
    auto picking =
        kit::TavroloDialog::showNumberPicker(page, initial, minimum, maximum, title, suffix);
    const std::optional<int> picked = co_await std::move(picking);
    // The page is tested first: it may have been destroyed while the picker was open. No value
    // means nothing was chosen, and the profile stays untouched.
    if (!page || !picked)
        co_return;
    const std::int64_t value = *picked;
    page->store([&row, value](settings::AthleteSettings &s) {
        if (row == QLatin1String("max-heart-rate"))
            s.maxHeartRate = value;
        else if (row == QLatin1String("birth-year"))
            s.birthYear = value;
        else if (row == QLatin1String("ftp"))
            s.ftp = value;
        else if (row == QLatin1String("weight"))
            s.weightKg = static_cast<double>(value);
        else if (row == QLatin1String("lthr"))
            s.lthr = value;
    });
}

QCoro::Task<void> AthleteSettingsMobile::confirmReset(QPointer<AthleteSettingsMobile> page)
{
    auto asking = kit::TavroloDialog::confirm(
        page,
        L10n::pick(u"Reset max heart rate", u"Palauta maksimisyke"),
        L10n::pick(u"This will reset your max heart rate to the age-based estimate used to assign "
                   u"ranges to your heart rate zones.",
                   u"Tämä palauttaa maksimisykkeesi ikään perustuvaan arvioon, jota käytetään "
                   u"sykealueiden määrittämiseen."),
        L10n::pick(u"Reset", u"Palauta"),
        L10n::pick(u"Cancel", u"Peruuta"));
    const std::optional<bool> confirmed = co_await std::move(asking);
    // A dialog closed without an answer counts as a refusal.
    if (!page || !confirmed.value_or(false))
        co_return;
    // The birth year is read from the copy that store has just taken, so a year changed while the
    // question was open is respected. Only the maximum is written here, not the zones.
    page->store([](settings::AthleteSettings &s) {
        s.maxHeartRate = ageBasedMaxHeartRate(s.birthYear, currentYear());
    });
}

QCoro::Task<void> AthleteSettingsMobile::pickSpeedUnit(QPointer<AthleteSettingsMobile> page)
{
    // The order matters: the preselection below takes index 0 for kilometers and index 1 for
    // miles.
    const std::vector<SpeedUnitOption> options = {
        {settings::SpeedUnit::meters, L10n::pick(u"Kilometers (/km)", u"Kilometrit (/km)")},
        {settings::SpeedUnit::miles, L10n::pick(u"Miles (/mi)", u"Mailit (/mi)")}};
    const settings::SpeedUnit current = page->m_notifier->settings().speedUnit;
    const SpeedUnitOption selected =
        current == settings::SpeedUnit::miles ? options[1] : options[0];
    auto picking = kit::TavroloDialog::showPickerWithLabel<SpeedUnitOption>(
        page,
        L10n::pick(u"Select pace unit", u"Valitse nopeusyksikkö"),
        options,
        selected,
        [](const SpeedUnitOption &option) { return option.label; });
    const std::optional<SpeedUnitOption> picked = co_await std::move(picking);
    if (!page || !picked)
        co_return;
    // The unit already set keeps its pace zones, custom ones included.
    if (picked->unit == page->m_notifier->settings().speedUnit)
        co_return;
    const settings::SpeedUnit unit = picked->unit;
    // Unit and pace zones change together in one update, so no listener sees zones of the old unit
    // beside the new one. The former pace zones are replaced by the defaults for the chosen unit.
    page->store([unit](settings::AthleteSettings &s) {
        s.speedUnit = unit;
        s.paceZones = settings::defaultPaceZones(unit);
    });
}

// Edits the two values typed as text, threshold pace and VO2 max, in one dialog. Text that cannot
// be read is dropped without a message and the stored value stays.
QCoro::Task<void> AthleteSettingsMobile::editText(QPointer<AthleteSettingsMobile> page, QString row)
{
    const bool ftpa = row == QLatin1String("ftpa");
    const settings::AthleteSettings &s = page->m_notifier->settings();
    QString initial;
    // The field starts with the stored value in the form the parser reads: 270 seconds appear as
    // "4:30", without the "/km" of the list. An unset pace starts at "4:30", so Save stores that
    // suggestion as it stands; an unset VO2 max starts empty.
    if (ftpa)
        initial = s.ftpa ? QStringLiteral("%1:%2")
                               .arg(*s.ftpa / 60)
                               .arg(*s.ftpa % 60, 2, 10, QLatin1Char('0'))
                         : QStringLiteral("4:30");
    else
        initial = s.vo2max ? QString::number(*s.vo2max, 'f', 1) : QString();
    auto *field = new kit::TavroloDenseTextField(
        {.field = {.text = initial,
                   .hint = ftpa ? QStringLiteral("e.g. 4:30") : QStringLiteral("e.g. 52.0"),
                   .autofocus = true}});
    field->setObjectName(QStringLiteral("athlete-mobile-text-dialog-field"));
    // The dialog takes the field over and may delete it on closing, so it is read afterwards only
    // through this guard.
    const QPointer<kit::TavroloDenseTextField> guard(field);
    kit::TavroloDialogOptions<bool> options{
        .title = ftpa ? L10n::pick(u"FTPa (threshold pace)", u"FTPa (kynnysvauhti)")
                      : L10n::pick(u"VO2 max", u"VO2 Max"),
        .actions = std::vector<kit::TavroloDialogAction<bool>>{
            {L10n::pick(u"Cancel", u"Peruuta"), false, kit::TavroloDialogActionStyle::Cancel},
            {L10n::pick(u"Save", u"Tallenna"), true, kit::TavroloDialogActionStyle::Primary}}};
    auto asking = kit::TavroloDialog::show<bool>(page, field, std::move(options));
    const std::optional<bool> saved = co_await std::move(asking);
    // A field already gone yields an empty text, which both parsers below reject, so nothing is
    // stored.
    const QString text = guard ? guard->text() : QString();
    if (!page || !saved.value_or(false))
        co_return;
    if (ftpa) {
        const auto seconds = parsePaceInput(text);
        if (seconds)
            page->store([seconds](settings::AthleteSettings &s) { s.ftpa = seconds; });
        co_return;
    }
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value))
        page->store([value](settings::AthleteSettings &s) { s.vo2max = value; });
}

// Lets only the three known kinds through. openZoneSheet relies on this, since it treats anything
// other than heart rate and power as pace.
void AthleteSettingsMobile::navigateToZoneSettings(const QString &kind)
{
    if (kind != QLatin1String("heart_rate") && kind != QLatin1String("power")
        && kind != QLatin1String("pace"))
        return;
    runtime::fireAndForget(openZoneSheet(QPointer<AthleteSettingsMobile>(this), kind),
                           QStringLiteral("zone sheet"));
}

// Sets up a zone notifier from the current profile, an editor on top of it and a save action, then
// waits for the sheet to close. Edits stay in that notifier until the save action runs, so closing
// the sheet without saving leaves the profile as it was.
QCoro::Task<void> AthleteSettingsMobile::openZoneSheet(QPointer<AthleteSettingsMobile> page,
                                                       QString kind)
{
    // Taken before the wait and held as shares, so a save under way can finish without the page.
    const auto notifier = page->m_notifier;
    const auto repository = page->m_registry.find<settings::AbstractAthleteSettingsRepository>();
    // A copy for filling the editors; saveZones reads the profile anew when it saves.
    const settings::AthleteSettings opened = notifier->settings();
    std::shared_ptr<settings::ZoneNotifier> zones;
    QWidget *editor = nullptr;
    QString title;
    QString savedText;
    if (kind == QLatin1String("heart_rate")) {
        auto heart = makeZoneNotifier<settings::HeartRateZoneNotifier>();
        // Filled before the editor is created, so the editor finds the stored zones from the
        // start.
        heart->initialize(opened.maxHeartRate, opened.heartRateZones);
        editor = new HeartRateZonesMobileEditor(heart.get());
        title = L10n::pick(u"Heart rate zones", u"Sykealueet");
        savedText = L10n::pick(u"Heart rate zones saved", u"Sykealueet tallennettu");
        zones = heart;
    } else if (kind == QLatin1String("power")) {
        auto power = makeZoneNotifier<settings::PowerZoneNotifier>();
        power->initialize(opened.ftp, opened.powerZones);
        editor = new PowerZonesMobileEditor(power.get());
        title = L10n::pick(u"Power zones", u"Tehoalueet");
        savedText = L10n::pick(u"Power zones saved", u"Tehoalueet tallennettu");
        zones = power;
    } else {
        auto pace = makeZoneNotifier<settings::PaceZoneNotifier>();
        // Pace zones depend on the unit, so the unit is passed along with them.
        pace->initialize(opened.speedUnit, opened.paceZones);
        editor = new PaceZonesMobileEditor(pace.get());
        title = L10n::pick(u"Pace zones", u"Vauhtialueet");
        savedText = L10n::pick(u"Pace zones saved", u"Vauhtialueet tallennettu");
        zones = pace;
    }
    // A plain lambda that starts the coroutine, not a coroutine itself: the captures are copied
    // into saveZones' parameters, so the task stays valid even if the action is destroyed before
    // it completes.
    const ZoneSelectionBottomSheet::SaveAction save =
        [page, notifier, repository, zones, savedText]() -> QCoro::Task<void> {
        return saveZones(QPointer<QWidget>(page.data()), notifier, repository, zones, savedText);
    };
    auto showing = ZoneSelectionBottomSheet::show(page, editor, save, title);
    co_await std::move(showing);
    // The editor went with the sheet; the rows' notifier goes now.
    zones.reset();
}

} // namespace tavrolo::settings_ui
