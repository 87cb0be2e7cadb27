/*
 * Builds the athlete settings card as a form over a controller that holds the typed text, while
 * the widgets only mirror it. Typing goes from a field's onChanged into the controller; its
 * formFilled signal brings texts back through fillFields, and its updated signal brings the zone
 * tables back through rebuildZoneLists. buildCard makes the whole card, at construction and again
 * on a theme change, and runs before the controller's signals are connected because their handlers
 * use the widgets it creates. Showing the view starts a load of the stored settings, and the Save
 * buttons start a coroutine they do not wait for.
 */
#include "screens/settings/ui/athlete_settings_view.h"

#include "features/settings/athlete_settings_controller.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/training/zone_revisions/ui/zone_revision_manager_page.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/folding_row.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/input/whole_label.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavrolo::settings_ui {

namespace {

using l10n::L10n;
using settings::AthleteTextField;
using settings::ZoneKind;

// The enumerator's value is the index into m_zoneLists, so a new or reordered ZoneKind must keep
// its value below that array's length.
std::size_t listSlot(ZoneKind kind)
{
    return static_cast<std::size_t>(kind);
}

// Style and colour are read from the theme once, here. A later theme change reaches the label only
// because buildCard makes a new one.
QLabel *sectionTitle(const QString &text, const QString &objectName, QWidget *parent)
{
    const auto &tokens = kit::ThemeService::current().app;
    QLabel *label = kit::makeStyledLabel(
        text, tokens.text.titleMedium.withColor(tokens.scheme.onSurface), parent, true);
    label->setObjectName(objectName);
    // In the card's column, whose spacing is 12, these 8 pixels put a title's text 20 below the
    // item before it but 12 above the one after, so it reads as belonging to what follows.
    label->setContentsMargins(0, 8, 0, 0);
    return label;
}

QLabel *helpText(const QString &text, const QString &objectName, QWidget *parent)
{
    const auto &tokens = kit::ThemeService::current().app;
    QLabel *label = kit::makeStyledLabel(
        text, tokens.text.bodySmall.withColor(tokens.scheme.onSurfaceVariant), parent);
    label->setObjectName(objectName);
    return label;
}

// The narrow fields of the form never cut their labels: a layout gives each at least the
// width its label needs, measured again whenever the field's look (its font) changes.
void keepLabelWhole(kit::TavroloDenseTextField *input)
{
    const auto measure = [input] { input->setMinimumWidth(kit::wholeLabelWidth(*input->field())); };
    // The field itself is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    QObject::connect(input->field(), &kit::OutlineField::lookChanged, input, measure);
    // lookChanged reports later changes only; this call sets the width for the look the field
    // starts with.
    measure();
}

// A row of the form's fields and buttons that folds into lines when the card is narrow.
kit::FoldingRow *foldingRow(QWidget *parent, int lineSpacing = 8)
{
    return new kit::FoldingRow(8, lineSpacing, parent);
}

// How each table's rows are labelled and which of its controller's operations it calls.
struct ZoneListTexts
{
    // Goes into the object names of the kind's widgets: "power" gives athlete-settings-add-power
    // and athlete-settings-power-zone-0. Renaming it renames them all.
    const char *key;
    const char *nameLabel; ///< empty: "Zone <n> Name"
    const char *lowerLabel;
    const char *lowerHint;
    const char *upperLabel;
    const char *upperHint;
};

// The strings are literals, so the returned pointers stay valid. A label given here also needs a
// row in shownZoneText to appear in Finnish.
ZoneListTexts textsOf(ZoneKind kind)
{
    switch (kind) {
    case ZoneKind::pace:
        return {"pace", "Zone Name", "Lower (min:sec)", "5:00", "Upper (min:sec)", "6:00"};
    case ZoneKind::power:
        return {"power", "Zone Name", "Lower (%)", "0", "Upper (%)", "100"};
    // Heart rate leaves the switch for the return below it, which also gives every path a result.
    // A kind added without a case of its own would get the heart rate texts.
    case ZoneKind::heartRate:
        break;
    }
    return {"heart-rate", "", "Lower", "Lower", "Upper", "Upper"};
}

// A zone row's label or hint in the language shown; a number hint reads the same in both.
QString shownZoneText(const char *english)
{
    struct Shown
    {
        const char *english;
        const char16_t *finnish;
    };

    static constexpr Shown shown[] = {
        {"Zone Name", u"Alueen nimi"},
        {"Lower (min:sec)", u"Alaraja (min:s)"},
        {"Upper (min:sec)", u"Yläraja (min:s)"},
        {"Lower (%)", u"Alaraja (%)"},
        {"Upper (%)", u"Yläraja (%)"},
        {"Lower", u"Alaraja"},
        {"Upper", u"Yläraja"},
    };
    QString text = QString::fromLatin1(english);
    for (const Shown &row : shown) {
        if (text == QLatin1String(row.english))
            return L10n::pick(text, row.finnish);
    }
    return text;
}

// The button does no check of its own before running act, so the caller's function has to test
// whether a calculation is possible at the moment of the press.
kit::TavroloOutlinedIconButton *
calculateZonesButton(const QString &objectName, std::function<void()> act, QWidget *content)
{
    auto *button = new kit::TavroloOutlinedIconButton(
        kit::icons::sparkles,
        {.onPressed = std::move(act), .label = L10n::pick(u"Calculate Zones", u"Laske alueet")},
        content);
    button->setObjectName(objectName);
    return button;
}

// saveSettings takes no section, so the button below each zone list and the one at the thresholds
// start the same save. The raw controller pointer relies on the view, which holds the controller
// through m_controller for as long as its buttons can be pressed.
kit::TavroloButton *saveSettingsButton(settings::AthleteSettingsController *controller,
                                       const QString &objectName,
                                       QWidget *content)
{
    auto *button = new kit::TavroloButton(L10n::pick(u"Save", u"Tallenna"),
                                          {.onPressed =
                                               [controller] {
                                                   runtime::fireAndForget(
                                                       controller->saveSettings(),
                                                       QStringLiteral("athlete settings save"));
                                               }},
                                          content);
    button->setObjectName(objectName);
    return button;
}

// Below a zone list: its add button, and the save button at the row's end.
void addAddAndSaveRow(QVBoxLayout *column,
                      settings::AthleteSettingsController *controller,
                      ZoneKind kind,
                      const QString &label,
                      std::function<void()> add,
                      QWidget *content)
{
    auto *row = new QHBoxLayout;
    auto *addButton = new kit::TavroloOutlinedIconButton(
        kit::icons::plus, {.onPressed = std::move(add), .label = label}, content);
    addButton->setObjectName(
        QStringLiteral("athlete-settings-add-%1").arg(QString::fromLatin1(textsOf(kind).key)));
    row->addWidget(addButton);
    row->addStretch();
    row->addWidget(saveSettingsButton(
        controller,
        QStringLiteral("athlete-settings-save-%1").arg(QString::fromLatin1(textsOf(kind).key)),
        content));
    // The row was created without a parent; addLayout makes the column its owner. The two buttons
    // belong to content.
    column->addLayout(row);
}

} // namespace

// The registry is kept by reference and used again when the revisions page is opened, so it must
// outlive the view. The controller must be found in it: buildCard already reads from it without a
// null check.
AthleteSettingsView::AthleteSettingsView(runtime::ServiceRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_controller(registry.find<settings::AthleteSettingsController>())
{
    setObjectName(QStringLiteral("athlete-settings-view"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Comes before the connections below: rebuildZoneLists needs the list layouts and the speed
    // unit handler needs the control, and both exist only once the card is built.
    buildCard();
    // Without a registered theme service the card keeps the look it was built with.
    if (const auto theme = kit::ThemeService::registered())
        connect(
            theme.get(), &kit::ThemeService::themeChanged, this, &AthleteSettingsView::buildCard);
    connect(m_controller.get(),
            &settings::AthleteSettingsController::formFilled,
            this,
            &AthleteSettingsView::fillFields);
    connect(m_controller.get(),
            &settings::AthleteSettingsController::updated,
            this,
            &AthleteSettingsView::rebuildZoneLists);
    // The handler reads m_speedUnit when the signal arrives instead of capturing the control,
    // because buildCard replaces the control on a theme change.
    connect(&m_controller->speedUnit, &runtime::RxNotifier::changed, this, [this] {
        m_speedUnit->setValue(m_controller->speedUnit());
    });
}

void AthleteSettingsView::buildCard()
{
    // Built anew in the theme in effect; what is typed lives in the controller and comes back.
    delete m_card;
    // These entries point at inputs of the card just deleted. The same holds for m_zoneLists until
    // buildContent stores new layouts in it, so nothing may rebuild the zone lists in between.
    m_fields.clear();
    m_speedUnit = nullptr;
    // Tells rebuildZoneList that no rows have been made for this card yet.
    setProperty("filled", false);
    m_card = new display_blocks::TavroloAdaptiveCard(buildContent(), {.padding = 16});
    layout()->addWidget(m_card);
    // addField creates its inputs without text and addZoneList leaves its layouts empty, so these
    // two calls put the controller's values into the new card. They need the m_fields and
    // m_zoneLists that buildContent has just filled.
    fillFields();
    rebuildZoneLists();
}

bool AthleteSettingsView::hasUnsavedEdits() const
{
    return m_controller->hasUnsavedEdits();
}

// Yields true when no unsaved edits remain after the attempt, and false when some are still there,
// so a caller can tell whether leaving the form would lose anything.
QCoro::Task<bool> AthleteSettingsView::saveUnsavedEdits()
{
    // The local shared pointer keeps the controller alive across the await. Nothing after the
    // await touches the view, so the view may be destroyed while the save is running.
    const std::shared_ptr<settings::AthleteSettingsController> controller = m_controller;
    auto saving = controller->saveSettings();
    co_await std::move(saving);
    // A refused or failed save keeps the edits, and the controller has said why.
    co_return !controller->hasUnsavedEdits();
}

void AthleteSettingsView::discardUnsavedEdits()
{
    m_controller->discardEdits();
}

// The load is not awaited, so the view may first appear with the texts the controller already had.
void AthleteSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Put on screen anew: the stored settings replace unsaved edits.
    runtime::fireAndForget(m_controller->loadSettings(), QStringLiteral("athlete settings load"));
}

// Makes an input tied to one of the controller's text fields and records the pair in m_fields,
// which is how fillFields finds it later. The input starts empty; its text comes from fillFields.
kit::TavroloDenseTextField *AthleteSettingsView::addField(AthleteTextField field,
                                                          const QString &objectName,
                                                          const QString &label,
                                                          const QString &hint,
                                                          QWidget *parent)
{
    // A guarded pointer: a text change that arrives after the controller is gone does nothing.
    const QPointer<settings::AthleteSettingsController> controller(m_controller.get());
    auto *input =
        new kit::TavroloDenseTextField({.field = {.label = label,
                                                  .hint = hint,
                                                  .onChanged =
                                                      [controller, field](const QString &text) {
                                                          if (controller)
                                                              controller->setText(field, text);
                                                      }}},
                                       parent);
    input->setObjectName(objectName);
    keepLabelWhole(input);
    m_fields.emplace_back(field, input);
    return input;
}

// Returns a widget without a parent, which buildCard hands to the card. The sections also have
// side effects the rest of the view depends on: they fill m_fields and m_zoneLists and set
// m_speedUnit. The order of the calls is the order on screen.
QWidget *AthleteSettingsView::buildContent()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("athlete-settings-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    addHeartRateSection(column, content);
    addPowerSection(column, content);
    addSpeedAndPaceSection(column, content);
    addThresholdsSection(column, content);
    addZoneRevisionsSection(column, content);
    return content;
}

// Adds an empty layout that holds the kind's place in the column. Rows are put in later by
// rebuildZoneList, so a table can grow or shrink without the sections around it being rebuilt.
void AthleteSettingsView::addZoneList(QVBoxLayout *column, ZoneKind kind)
{
    auto *list = new QVBoxLayout;
    // Twice the 4 that zoneRow puts between the lines of one folded row, so the lines of a zone
    // stay visibly together.
    list->setSpacing(8);
    m_zoneLists[listSlot(kind)] = list;
    column->addLayout(list);
}

/// The maximum heart rate with the button that calculates the zones from it, the year of birth
/// and the heart rate zones.
void AthleteSettingsView::addHeartRateSection(QVBoxLayout *column, QWidget *content)
{
    auto *controller = m_controller.get();
    column->addWidget(sectionTitle(L10n::pick(u"Heart Rate Settings", u"Sykeasetukset"),
                                   QStringLiteral("athlete-settings-heart-rate-title"),
                                   content));
    auto *heartRow = foldingRow(content);
    heartRow->addWidget(addField(AthleteTextField::maxHeartRate,
                                 QStringLiteral("athlete-settings-max-heart-rate"),
                                 L10n::pick(u"Max Heart Rate", u"Maksimisyke"),
                                 {},
                                 heartRow),
                        1);
    heartRow->addBreak();
    // The button acts only while the typed maximum allows it; its look stays the same.
    heartRow->addWidget(calculateZonesButton(
        QStringLiteral("athlete-settings-calculate-heart-rate"),
        [controller] {
            if (controller->canCalculateZones())
                controller->calculateAutomaticZones();
        },
        content));
    column->addWidget(heartRow);
    column->addWidget(addField(AthleteTextField::birthYear,
                               QStringLiteral("athlete-settings-birth-year"),
                               L10n::pick(u"Year of birth", u"Syntymävuosi"),
                               QStringLiteral("1990"),
                               content));
    column->addWidget(sectionTitle(L10n::pick(u"Heart Rate Zones", u"Sykealueet"),
                                   QStringLiteral("athlete-settings-heart-rate-zones-title"),
                                   content));
    addZoneList(column, ZoneKind::heartRate);
    // The controller's calls that name no kind are the heart rate ones: addNewZone here and
    // removeZone in zoneRow, next to addNewPowerZone and removePowerZone. Mixing them up would
    // change another kind's table.
    addAddAndSaveRow(
        column,
        controller,
        ZoneKind::heartRate,
        L10n::pick(u"Add Zone", u"Lisää alue"),
        [controller] { controller->addNewZone(); },
        content);
}

/// The FTP with the button that calculates the power zones from it, the weight and the zones.
void AthleteSettingsView::addPowerSection(QVBoxLayout *column, QWidget *content)
{
    auto *controller = m_controller.get();
    column->addWidget(sectionTitle(L10n::pick(u"Power Settings", u"Tehoasetukset"),
                                   QStringLiteral("athlete-settings-power-title"),
                                   content));
    // The FTP's long label takes the row with its button; the weight stands below it.
    auto *powerRow = foldingRow(content);
    powerRow->addWidget(addField(AthleteTextField::ftp,
                                 QStringLiteral("athlete-settings-ftp"),
                                 L10n::pick(u"FTP (Functional Threshold Power)",
                                            u"FTP (toiminnallinen kynnysteho)"),
                                 {},
                                 powerRow),
                        1);
    powerRow->addBreak();
    powerRow->addWidget(calculateZonesButton(
        QStringLiteral("athlete-settings-calculate-power"),
        [controller] {
            if (controller->canCalculatePowerZones())
                controller->calculateAutomaticPowerZones();
        },
        content));
    column->addWidget(powerRow);
    column->addWidget(addField(AthleteTextField::weight,
                               QStringLiteral("athlete-settings-weight"),
                               L10n::pick(u"Weight (kg)", u"Paino (kg)"),
                               {},
                               content));
    column->addWidget(sectionTitle(L10n::pick(u"Power Zones", u"Tehoalueet"),
                                   QStringLiteral("athlete-settings-power-zones-title"),
                                   content));
    // The bounds of a power zone are percentages, not watts: with an FTP of 250 W, the 56 to 75 of
    // this example means 140 to 187.5 W.
    column->addWidget(
        helpText(L10n::pick(u"Power zones are defined as percentages of your FTP. For example, "
                            u"Zone 2 is typically 56-75% of FTP.",
                            u"Tehoalueet määritetään prosentteina FTP:stäsi. Esimerkiksi alue 2 "
                            u"on tyypillisesti 56–75 % FTP:stä."),
                 QStringLiteral("athlete-settings-power-help"),
                 content));
    addZoneList(column, ZoneKind::power);
    addAddAndSaveRow(
        column,
        controller,
        ZoneKind::power,
        L10n::pick(u"Add Power Zone", u"Lisää tehoalue"),
        [controller] { controller->addNewPowerZone(); },
        content);
}

// The unit choice and the pace zones behave differently: a unit is stored as soon as it is picked,
// while zone edits wait for a Save button. Unlike the two sections above, there is no button that
// calculates the zones.
void AthleteSettingsView::addSpeedAndPaceSection(QVBoxLayout *column, QWidget *content)
{
    auto *controller = m_controller.get();
    column->addWidget(sectionTitle(L10n::pick(u"Speed Unit", u"Nopeuden yksikkö"),
                                   QStringLiteral("athlete-settings-speed-unit-title"),
                                   content));
    m_speedUnit = new kit::TavroloSegmentedControl<settings::SpeedUnit>(
        {.segments = {{settings::SpeedUnit::meters, QStringLiteral("/km")},
                      {settings::SpeedUnit::miles, QStringLiteral("/mi")}},
         .value = controller->speedUnit(),
         .onChanged =
             [controller](const settings::SpeedUnit &unit) {
                 runtime::fireAndForget(controller->setSpeedUnit(unit),
                                        QStringLiteral("speed unit save"));
             }},
        content);
    m_speedUnit->setObjectName(QStringLiteral("athlete-settings-speed-unit"));
    // Left alignment lets the control keep its own width instead of being stretched across the
    // card.
    column->addWidget(m_speedUnit, 0, Qt::AlignLeft);
    column->addWidget(sectionTitle(L10n::pick(u"Pace Zones", u"Vauhtialueet"),
                                   QStringLiteral("athlete-settings-pace-zones-title"),
                                   content));
    addZoneList(column, ZoneKind::pace);
    addAddAndSaveRow(
        column,
        controller,
        ZoneKind::pace,
        L10n::pick(u"Add Pace Zone", u"Lisää vauhtialue"),
        [controller] { controller->addNewPaceZone(); },
        content);
}

/// FTPa, LTHR and VO2 Max, and the save button of the whole card.
void AthleteSettingsView::addThresholdsSection(QVBoxLayout *column, QWidget *content)
{
    auto *controller = m_controller.get();
    column->addWidget(
        sectionTitle(L10n::pick(u"Performance Thresholds", u"Suorituskyvyn kynnysarvot"),
                     QStringLiteral("athlete-settings-thresholds-title"),
                     content));
    column->addWidget(helpText(
        L10n::pick(u"FTPa, LTHR, and VO2 Max used for running and multi-sport analysis. "
                   u"Estimated automatically from training data; override manually here.",
                   u"FTPa-, LTHR- ja VO2 Max -arvoja käytetään juoksun ja monilajianalyysin "
                   u"laskentaan. Ne arvioidaan automaattisesti harjoitustiedoista; voit "
                   u"korvata ne tässä."),
        QStringLiteral("athlete-settings-thresholds-help"),
        content));
    auto *thresholds = foldingRow(content);
    // The label fixes this pace at /km, whichever of /km and /mi is chosen in the speed unit
    // control.
    thresholds->addWidget(addField(AthleteTextField::ftpa,
                                   QStringLiteral("athlete-settings-ftpa"),
                                   QStringLiteral("FTPa (mm:ss /km)"),
                                   QStringLiteral("4:30"),
                                   thresholds),
                          1);
    thresholds->addBreak();
    thresholds->addWidget(addField(AthleteTextField::lthr,
                                   QStringLiteral("athlete-settings-lthr"),
                                   QStringLiteral("LTHR (bpm)"),
                                   QStringLiteral("165"),
                                   thresholds),
                          1);
    thresholds->addBreak();
    thresholds->addWidget(addField(AthleteTextField::vo2max,
                                   QStringLiteral("athlete-settings-vo2max"),
                                   QStringLiteral("VO2 Max (mL/kg/min)"),
                                   QStringLiteral("52.0"),
                                   thresholds),
                          1);
    column->addWidget(thresholds);
    column->addWidget(
        saveSettingsButton(controller, QStringLiteral("athlete-settings-save"), content),
        0,
        Qt::AlignRight);
}

/// Below a divider: what the zone revisions are, and the button that opens their page.
void AthleteSettingsView::addZoneRevisionsSection(QVBoxLayout *column, QWidget *content)
{
    auto *divider = new QFrame(content);
    divider->setObjectName(QStringLiteral("athlete-settings-divider"));
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *revisions = new QHBoxLayout;
    const auto &tokens = kit::ThemeService::current().app;
    QLabel *icon = kit::makeStyledLabel(kit::icons::settings.text(),
                                        tokens.text.titleMedium.withColor(tokens.scheme.primary),
                                        content,
                                        true);
    // The icon is a character of the icon font, so this has to replace the title font that
    // makeStyledLabel was given, or the character would be drawn in a text font.
    icon->setFont(kit::iconFont(20));
    icon->setObjectName(QStringLiteral("athlete-settings-revisions-icon"));
    revisions->addWidget(icon, 0, Qt::AlignTop);
    auto *revisionTexts = new QVBoxLayout;
    revisionTexts->addWidget(sectionTitle(L10n::pick(u"Zone Revisions", u"Aluehistoria"),
                                          QStringLiteral("athlete-settings-revisions-title"),
                                          content));
    revisionTexts->addWidget(helpText(
        L10n::pick(u"Track how your zones change over time: each save that changes your zones "
                   u"records a revision from that day on. Sessions are analysed with your "
                   u"current zones.",
                   u"Seuraa alueidesi muutoksia ajan mittaan: jokainen alueita muuttava "
                   u"tallennus kirjaa uuden version siitä päivästä alkaen. Harjoitukset "
                   u"analysoidaan nykyisillä alueillasi."),
        QStringLiteral("athlete-settings-revisions-help"),
        content));
    revisions->addLayout(revisionTexts, 1);
    // The press handler takes the registry's address and content, not the view. The button is a
    // child of content, so content still exists whenever the button can be pressed.
    runtime::ServiceRegistry *registry = &m_registry;
    auto *manage = new kit::TavroloOutlinedIconButton(
        kit::icons::chevronRight,
        {.onPressed =
             [registry, content] {
                 // The page has no parent, so until the navigator accepts it this handler is
                 // responsible for it; that is why the catch below deletes it. Exceptions other
                 // than std::logic_error are not handled here.
                 auto *page = new zone_revisions::ZoneRevisionManagerPage(*registry, nullptr);
                 try {
                     // Above the settings dialog when the card stands in it.
                     navigation::TavroloNavigator::toFrom(
                         page, L10n::pick(u"Zone Revisions", u"Aluehistoria"), content);
                 } catch (const std::logic_error &) {
                     // No root navigator: nothing opens, and the page is not left behind.
                     delete page;
                 }
             },
         .label = L10n::pick(u"Manage", u"Hallitse")},
        content);
    manage->setObjectName(QStringLiteral("athlete-settings-manage-revisions"));
    revisions->addWidget(manage, 0, Qt::AlignVCenter);
    column->addLayout(revisions);
}

// Copies the controller's texts into the inputs. An input that already shows the right text is not
// written to, so a fill does not disturb a field whose typing has already reached the controller.
void AthleteSettingsView::fillFields()
{
    for (const auto &[field, input] : m_fields) {
        if (input && input->text() != m_controller->text(field))
            input->setText(m_controller->text(field));
    }
    // Null only while buildCard is between dropping the old control and making the new one.
    if (m_speedUnit)
        m_speedUnit->setValue(m_controller->speedUnit());
}

void AthleteSettingsView::rebuildZoneLists()
{
    for (ZoneKind kind : {ZoneKind::heartRate, ZoneKind::power, ZoneKind::pace})
        rebuildZoneList(kind);
}

// Brings one list in line with its table, in one of two ways. Typing "120" as a lower bound leaves
// the number of rows alone, so the existing widgets stay and only differing texts are written.
// Adding a zone to a table of three gives 4 rows against 3 widgets, so all of them are replaced.
void AthleteSettingsView::rebuildZoneList(ZoneKind kind)
{
    QVBoxLayout *list = m_zoneLists[listSlot(kind)];
    const std::size_t rows = m_controller->zones(kind).size();
    // The rows keep their widgets while the table's length stays (typing signals updates);
    // otherwise the list is built again from the table.
    if (static_cast<std::size_t>(list->count()) == rows && property("filled").toBool()) {
        for (int i = 0; i < list->count(); ++i) {
            QWidget *row = list->itemAt(i)->widget();
            const settings::ZoneRow &zone = m_controller->zones(kind).rows()[i];
            // Fields and texts are paired by position. The texts are in the order in which zoneRow
            // creates its inputs (name, lower, upper), so that order has to change in both places
            // together; otherwise a bound would show up in the wrong field.
            const auto fields = row->findChildren<kit::TavroloDenseTextField *>();
            const QString texts[] = {zone.name, zone.lower, zone.upper};
            for (int f = 0; f < fields.size() && f < 3; ++f) {
                // Skips the field being typed in, whose text the table already holds.
                if (fields[f]->text() != texts[f])
                    fields[f]->setText(texts[f]);
            }
        }
        return;
    }
    kit::discardLayoutItems(list);
    // For a nested layout Qt returns the widget that the outermost layout is set on, here the
    // card's content, so the rows get the same parent as the other widgets of the form.
    QWidget *parent = list->parentWidget();
    for (std::size_t i = 0; i < rows; ++i)
        list->addWidget(zoneRow(kind, i, parent));
    // One flag serves all three lists. After buildCard clears it, the heart rate pass sets it; the
    // new power and pace lists are still built, because their 0 widgets differ from the table's
    // length, and an empty table needs no rows.
    setProperty("filled", true);
}

// Builds the row for one zone; index must be below the table's length. The handlers keep the
// index, not the zone, so they are right only while the row's position matches the table.
// rebuildZoneList ensures this by replacing all rows when the length changes: after the second of
// three zones is removed, the former third is built again with index 1.
QWidget *AthleteSettingsView::zoneRow(ZoneKind kind, std::size_t index, QWidget *parent)
{
    const ZoneListTexts texts = textsOf(kind);
    // This reference is used only to read the starting texts. The handlers go through the
    // controller again, since the table may have changed by the time they run.
    const settings::ZoneRow &zone = m_controller->zones(kind).rows()[index];
    const QString key = QString::fromLatin1(texts.key);
    // Narrow, the name stands above the bounds, closer to them than to the next row.
    auto *row = foldingRow(parent, 4);
    row->setObjectName(QStringLiteral("athlete-settings-%1-zone-%2").arg(key).arg(index));
    kit::FoldingRow *line = row;
    const QPointer<settings::AthleteSettingsController> controller(m_controller.get());
    using Setter = void (settings::ZoneTable::*)(std::size_t, const QString &);
    // The outer lambda captures by reference and is used only inside this function. The onChanged
    // inside it lives on with the input, so it captures its values by copy.
    const auto field = [&](const QString &role,
                           const QString &label,
                           const QString &hint,
                           const QString &text,
                           Setter set) {
        auto *input = new kit::TavroloDenseTextField(
            {.field = {.text = text,
                       .label = label,
                       .hint = hint,
                       .onChanged =
                           [controller, kind, index, set](const QString &edited) {
                               // The member pointer selects setName, setLower or setUpper, so the
                               // three inputs share one handler. The table is fetched from the
                               // controller on every edit.
                               if (controller)
                                   (controller->editableZones(kind).*set)(index, edited);
                           }}},
            row);
        input->setObjectName(
            QStringLiteral("athlete-settings-%1-zone-%2-%3").arg(key).arg(index).arg(role));
        keepLabelWhole(input);
        return input;
    };
    // An empty nameLabel, as heart rate has, means a numbered label. Numbers shown start at 1
    // while indexes and object names start at 0: "Zone 1 Name" stands in
    // athlete-settings-heart-rate-zone-0.
    const QString nameLabel = *texts.nameLabel
                                  ? shownZoneText(texts.nameLabel)
                                  : L10n::pick(u"Zone %1 Name", u"Alueen %1 nimi").arg(index + 1);
    line->addWidget(
        field(QStringLiteral("name"), nameLabel, {}, zone.name, &settings::ZoneTable::setName), 2);
    line->addBreak();
    line->addWidget(field(QStringLiteral("lower"),
                          shownZoneText(texts.lowerLabel),
                          shownZoneText(texts.lowerHint),
                          zone.lower,
                          &settings::ZoneTable::setLower),
                    1);
    line->addWidget(field(QStringLiteral("upper"),
                          shownZoneText(texts.upperLabel),
                          shownZoneText(texts.upperHint),
                          zone.upper,
                          &settings::ZoneTable::setUpper),
                    1);
    auto *remove =
        new kit::TavroloIconButton(kit::icons::trash,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed =
                                        [controller, kind, index] {
                                            if (!controller)
                                                return;
                                            // The controller has a separate removal call for each
                                            // kind, unlike the edits above, which reach any table
                                            // through editableZones. A new kind needs its own case
                                            // here, or its button would do nothing.
                                            switch (kind) {
                                            case ZoneKind::heartRate:
                                                controller->removeZone(index);
                                                break;
                                            case ZoneKind::pace:
                                                controller->removePaceZone(index);
                                                break;
                                            case ZoneKind::power:
                                                controller->removePowerZone(index);
                                                break;
                                            }
                                        },
                                    .tooltip = L10n::pick(u"Remove zone", u"Poista alue"),
                                    .iconSize = 16.0},
                                   row);
    remove->setObjectName(QStringLiteral("athlete-settings-%1-zone-%2-remove").arg(key).arg(index));
    line->addWidget(remove);
    return row;
}

} // namespace tavrolo::settings_ui
