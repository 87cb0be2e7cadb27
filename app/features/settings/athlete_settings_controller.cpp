/*
 * Holds the athlete form as editable text and zone tables, and moves it to and from the stored
 * settings. A load fills `settings` and then the form through fillForm(), while a save goes the
 * other way through settingsFromForm(), which lays the parsed texts over the last known settings.
 * Loading, saving and switching the unit are coroutines: after the stored read or write they touch
 * members only once a guarded pointer shows the controller still exists. A failed load leaves an
 * error that blocks both kinds of write until a later load succeeds. Unsaved edits are found by
 * comparing the form with a snapshot taken by the last load or save.
 */
#include "features/settings/athlete_settings_controller.h"

#include "common/navigation_context.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/settings/athlete_zone_history.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <QPointer>
#include <QStringList>

#include <exception>
#include <iterator>

namespace tavrolo::settings {

namespace {

// The enumerators carry no explicit values, so they run from 0 to 6 and index m_texts directly; a
// new field needs a larger array as well.
std::size_t slot(AthleteTextField field)
{
    return static_cast<std::size_t>(field);
}

// The optional thresholds: empty or unreadable text is unset, never an error.
std::optional<std::int64_t> optionalWholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Text such as "165.5" or a number too large for 64 bits fails the conversion too, and so
    // counts as unset.
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<double> optionalDecimal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString optionalText(const std::optional<std::int64_t> &value)
{
    return value ? QString::number(*value) : QString();
}

} // namespace

QString ftpaText(std::int64_t seconds)
{
    // The seconds are padded to two digits with zeros, so 600 becomes "10:00" rather than "10:0".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<std::int64_t> parseFtpaText(const QString &text)
{
    // Exactly one colon is required: "245" and "1:04:05" give nothing. Padding is optional, so
    // "4:5" and "4:05" both give 4 * 60 + 5 = 245, and "4:75" gives 315.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    const auto minutes = optionalWholeNumber(parts[0]);
    const auto seconds = optionalWholeNumber(parts[1]);
    if (!minutes || !seconds)
        return std::nullopt;
    return *minutes * 60 + *seconds;
}

AthleteSettingsController::AthleteSettingsController(runtime::ServiceRegistry &registry)
    : m_registry(registry)
    , m_repository(registry.find<AbstractAthleteSettingsRepository>())
{}

void AthleteSettingsController::onInit()
{
    runtime::fireAndForget(loadSettings(), QStringLiteral("athlete settings load"));
}

// Empties the texts and tables and drops the snapshot, so hasUnsavedEdits() is false and
// discardEdits() does nothing until a load fills the form again.
void AthleteSettingsController::onClose()
{
    for (QString &text : m_texts)
        text.clear();
    m_heartRateZones = ZoneTable(ZoneKind::heartRate);
    m_paceZones = ZoneTable(ZoneKind::pace);
    m_powerZones = ZoneTable(ZoneKind::power);
    m_savedForm.reset();
    // A load still running finds a newer generation and leaves the form alone.
    ++m_loadGeneration;
}

QCoro::Task<void> AthleteSettingsController::loadSettings()
{
    // The controller may be destroyed while the load is suspended; this pointer then becomes null.
    // The local shared pointer to the repository keeps that object alive across the wait.
    const QPointer<AthleteSettingsController> self(this);
    const std::uint64_t generation = ++m_loadGeneration;
    const auto repository = m_repository;
    std::optional<AthleteSettings> loaded;
    std::exception_ptr failure;
    try {
        auto loading = repository->loadAthleteSettings();
        loaded = co_await std::move(loading);
    } catch (...) {
        // A handler cannot contain co_await and should not act before the check below, so the
        // exception is only kept here and dealt with afterwards.
        failure = std::current_exception();
    }
    // Of two overlapping loads numbered 1 and 2, the first finds the counter at 2 and leaves
    // without a trace, even if it failed.
    if (!self || generation != self->m_loadGeneration)
        co_return;
    if (failure) {
        const QString message =
            QStringLiteral("Error loading settings: ") + runtime::errorMessage(failure);
        logging::getLogger().error(message);
        self->m_loadError = message;
        // Readers of `settings` get the defaults, but the form's fields are not refilled, and the
        // error stored above keeps these defaults from being written.
        self->settings.set(AthleteSettings::defaultSettings());
        self->showError(message);
        co_return;
    }
    self->m_loadError.reset();
    self->settings.set(*loaded);
    self->fillForm(*loaded);
    emit self->formFilled();
    emit self->updated();
}

AthleteSettingsController::FormTexts AthleteSettingsController::formTexts() const
{
    // The speed unit and the load metric names are not part of the snapshot, so changing them
    // alone does not count as an unsaved edit.
    return {std::vector<QString>(std::begin(m_texts), std::end(m_texts)),
            m_heartRateZones.rows(),
            m_paceZones.rows(),
            m_powerZones.rows()};
}

bool AthleteSettingsController::hasUnsavedEdits() const
{
    return m_savedForm && formTexts() != *m_savedForm;
}

void AthleteSettingsController::discardEdits()
{
    if (!m_savedForm || !settings())
        return;
    fillForm(*settings());
    emit formFilled();
    emit updated();
}

void AthleteSettingsController::fillForm(const AthleteSettings &loaded)
{
    m_texts[slot(AthleteTextField::maxHeartRate)] = QString::number(loaded.maxHeartRate);
    m_texts[slot(AthleteTextField::ftp)] = QString::number(loaded.ftp);
    m_texts[slot(AthleteTextField::weight)] = QString::number(loaded.weightKg, 'f', 1);
    m_texts[slot(AthleteTextField::ftpa)] = loaded.ftpa ? ftpaText(*loaded.ftpa) : QString();
    m_texts[slot(AthleteTextField::lthr)] = optionalText(loaded.lthr);
    m_texts[slot(AthleteTextField::vo2max)] =
        loaded.vo2max ? QString::number(*loaded.vo2max, 'f', 1) : QString();
    m_texts[slot(AthleteTextField::birthYear)] = optionalText(loaded.birthYear);
    // An empty heart-rate list stays empty in the form, whereas empty pace and power lists are
    // shown as their defaults below.
    m_heartRateZones = ZoneTable::of(loaded.heartRateZones);
    speedUnit.set(loaded.speedUnit);
    acuteLoadMetricName.set(loaded.acuteLoadMetric);
    chronicLoadMetricName.set(loaded.chronicLoadMetric);
    m_paceZones = ZoneTable::of(loaded.paceZones.empty() ? defaultPaceZones(loaded.speedUnit)
                                                         : loaded.paceZones);
    m_powerZones =
        ZoneTable::of(loaded.powerZones.empty() ? defaultPowerZones() : loaded.powerZones);
    // Must come last: the snapshot then includes the default zones filled in above, which would
    // otherwise look like edits by the user.
    m_savedForm = formTexts();
}

const QString &AthleteSettingsController::text(AthleteTextField field) const
{
    return m_texts[slot(field)];
}

void AthleteSettingsController::setText(AthleteTextField field, const QString &text)
{
    // Stored before the signal, so that a listener asking canCalculateZones() or
    // canCalculatePowerZones() judges the new text.
    m_texts[slot(field)] = text;
    switch (field) {
    case AthleteTextField::maxHeartRate:
    case AthleteTextField::ftp:
    case AthleteTextField::weight:
    case AthleteTextField::birthYear:
        emit updated();
        break;
    default:
        break;
    }
}

const ZoneTable &AthleteSettingsController::zones(ZoneKind kind) const
{
    // Shares the choice of table with editableZones(), which only selects a member; the caller
    // still gets a const reference.
    return const_cast<AthleteSettingsController *>(this)->editableZones(kind);
}

ZoneTable &AthleteSettingsController::editableZones(ZoneKind kind)
{
    switch (kind) {
    case ZoneKind::pace:
        return m_paceZones;
    case ZoneKind::power:
        return m_powerZones;
    case ZoneKind::heartRate:
        break;
    }
    return m_heartRateZones;
}

void AthleteSettingsController::addRow(ZoneKind kind)
{
    editableZones(kind).addNewRow();
    emit updated();
}

void AthleteSettingsController::removeRow(ZoneKind kind, std::size_t index)
{
    editableZones(kind).removeRow(index);
    emit updated();
}

bool AthleteSettingsController::canCalculateZones() const
{
    return isPositiveWholeNumber(text(AthleteTextField::maxHeartRate));
}

bool AthleteSettingsController::canCalculatePowerZones() const
{
    return isPositiveWholeNumber(text(AthleteTextField::ftp));
}

void AthleteSettingsController::calculateAutomaticZones()
{
    std::int64_t maximum = 0;
    try {
        maximum = parseWholeNumber(text(AthleteTextField::maxHeartRate));
    } catch (const ZoneTextError &) {
        showError(QStringLiteral("Please enter a valid maximum heart rate"));
        return;
    }
    // The current table is read for withNamesOf() before the assignment replaces it.
    m_heartRateZones =
        ZoneTable::of(automaticHeartRateZones(maximum)).withNamesOf(m_heartRateZones);
    emit updated();
}

void AthleteSettingsController::calculateAutomaticPowerZones()
{
    if (!canCalculatePowerZones()) {
        showError(QStringLiteral("Please enter a valid FTP"));
        return;
    }
    // Power zones are percentages of the FTP, so the FTP only has to be valid: its value does not
    // enter the result, and 200 and 300 give the same rows.
    m_powerZones = ZoneTable::of(defaultPowerZones()).withNamesOf(m_powerZones);
    emit updated();
}

QCoro::Task<void> AthleteSettingsController::setSpeedUnit(SpeedUnit unit)
{
    if (unit == speedUnit())
        co_return;
    // Writing over a profile that could not be read would store defaults in its place.
    if (m_loadError) {
        showError(*m_loadError);
        speedUnit.refresh();
        co_return;
    }
    const QPointer<AthleteSettingsController> self(this);
    // Both old values are taken before anything changes, because a failed write restores them.
    const SpeedUnit previousUnit = speedUnit();
    const std::optional<AthleteSettings> previous = settings();
    speedUnit.set(unit);
    // Only an empty table receives the new unit's defaults; existing rows keep their numbers and
    // are not converted between kilometres and miles.
    if (m_paceZones.size() == 0)
        m_paceZones = ZoneTable::of(defaultPaceZones(unit));
    if (previous) {
        // Built from the last known settings rather than the form, so half-typed fields are
        // neither stored nor able to make the switch fail.
        const AthleteSettings changed = previous->copyWith({.speedUnit = unit});
        settings.set(changed);
        const auto repository = m_repository;
        std::exception_ptr failure;
        try {
            auto saving = repository->saveSettings(changed);
            (void)co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            self->speedUnit.set(previousUnit);
            self->settings.set(previous);
            self->showError(QStringLiteral("Failed to save settings: ")
                            + runtime::errorMessage(failure));
            emit self->updated();
            co_return;
        }
    }
    // Without loaded settings nothing has been written; the unit stays in memory and reaches the
    // store through the next saveSettings().
    emit self->updated();
}

AthleteSettings AthleteSettingsController::settingsFromForm() const
{
    // The required numbers and the zone tables are read before anything is built, so an exception
    // from one of them ends the save with nothing written.
    const auto maxHeartRate = parseWholeNumber(text(AthleteTextField::maxHeartRate));
    const auto ftp = parseWholeNumber(text(AthleteTextField::ftp));
    const auto weight = parseDecimalNumber(text(AthleteTextField::weight));
    auto heartRateZones = m_heartRateZones.heartRateZones();
    auto paceZones = m_paceZones.paceZones();
    auto powerZones = m_powerZones.powerZones();
    const QString ftpa = text(AthleteTextField::ftpa).trimmed();

    // Starting from the known settings keeps what the form does not edit, such as gender, height,
    // resting heart rate and the session-specific zones.
    AthleteSettings built = settings().value_or(AthleteSettings{});
    built.maxHeartRate = maxHeartRate;
    built.ftp = ftp;
    built.weightKg = weight;
    built.heartRateZones = std::move(heartRateZones);
    built.paceZones = std::move(paceZones);
    built.powerZones = std::move(powerZones);
    built.speedUnit = speedUnit();
    built.acuteLoadMetric = acuteLoadMetricName();
    built.chronicLoadMetric = chronicLoadMetricName();
    // "4:05" is stored as 245; text without the colon form, such as "4.05", leaves the threshold
    // unset.
    built.ftpa = ftpa.isEmpty() ? std::nullopt : parseFtpaText(ftpa);
    built.lthr = optionalWholeNumber(text(AthleteTextField::lthr));
    built.vo2max = optionalDecimal(text(AthleteTextField::vo2max));
    built.birthYear = optionalWholeNumber(text(AthleteTextField::birthYear));
    return built;
}

QCoro::Task<void> AthleteSettingsController::saveSettings()
{
    // Writing over a profile that could not be read would store defaults in its place.
    if (m_loadError) {
        showError(*m_loadError);
        co_return;
    }
    const QPointer<AthleteSettingsController> self(this);
    const auto repository = m_repository;
    const auto history = m_registry.tryFind<AthleteZoneHistory>();
    // Copied before the write, since `settings` is replaced afterwards and the zone history needs
    // the old zones to compare with the new ones.
    const AthleteSettings before = settings().value_or(AthleteSettings::defaultSettings());
    std::optional<AthleteSettings> stored;
    std::exception_ptr failure;
    try {
        // The form is parsed inside the try block, so unreadable text is reported through the same
        // message as a failed write.
        auto saving = repository->saveSettings(settingsFromForm());
        stored = co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        self->showError(QStringLiteral("Failed to save settings: ")
                        + runtime::errorMessage(failure));
        co_return;
    }
    // Takes the value the repository returned, not the one built from the form.
    self->settings.set(*stored);
    self->m_savedForm = self->formTexts();
    self->showSuccess(QStringLiteral("Settings saved successfully"));
    // Runs only after a successful write. A non-empty result is the reason the recording failed;
    // it is shown as an error, but the saved settings stay. The controller is checked again
    // because this is a second wait.
    auto recording = recordSavedZonesIn(history, before, *stored);
    const QString unrecorded = co_await std::move(recording);
    if (!unrecorded.isEmpty() && self)
        self->showError(QStringLiteral("Settings saved, but their zone revisions were not "
                                       "recorded: ")
                        + unrecorded);
}

// Changes only the values in memory: the next saveSettings() stores them, and a load that
// completes first overwrites them.
void AthleteSettingsController::setChoices(std::optional<QString> acute,
                                           std::optional<QString> chronic)
{
    acuteLoadMetricName.set(std::move(acute));
    chronicLoadMetricName.set(std::move(chronic));
}

std::optional<QString> AthleteSettingsController::acuteLoadMetric() const
{
    return acuteLoadMetricName();
}

std::optional<QString> AthleteSettingsController::chronicLoadMetric() const
{
    return chronicLoadMetricName();
}

void AthleteSettingsController::showError(const QString &message)
{
    // Looked up for each message; with no context registered, or one that is not mounted, the
    // message is dropped.
    const auto context = m_registry.tryFind<common::NavigationContext>();
    if (context && context->isMounted())
        runtime::fireAndForget(context->showErrorSnackbar(QString(), message));
}

void AthleteSettingsController::showSuccess(const QString &message)
{
    const auto context = m_registry.tryFind<common::NavigationContext>();
    if (context && context->isMounted())
        runtime::fireAndForget(context->showSuccessSnackbar(QString(), message));
}

} // namespace tavrolo::settings
