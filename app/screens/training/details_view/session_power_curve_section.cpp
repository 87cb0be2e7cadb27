/*
 * Loads a session's power curve with its comparison curves and draws them with value pills and a
 * unit switch. The source does the reading and fills in missing best efforts; the section gets it
 * as a loader function and starts it once, from the constructor. Everything visible hangs under
 * one widget, m_shown, which rebuild replaces as a whole from m_loaded, m_data and m_perKg. The
 * end of the load, a unit change and a theme change after loading all go through rebuild.
 */
#include "screens/training/details_view/session_power_curve_section.h"

#include "data/database/tavrolo_database.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/power_curve/power_curve_sport_normalizer.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"
#include "screens/training/charts/power_curve_chart.h"
#include "screens/training/details_view/section_blocks.h"
#include "screens/training/details_view/session_view_parts.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/color_contrast.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace tavrolo::training_details_view {

namespace {

constexpr int powerCurveHeight = 340;

widget_spec::ArgbColor argbOf(const QColor &color)
{
    // QColor::rgba packs the colour as 0xAARRGGBB, so alpha is kept in the top byte.
    return widget_spec::ArgbColor{static_cast<std::uint32_t>(color.rgba())};
}

QString wholeOrDash(const std::optional<double> &value, const QString &unit)
{
    // Rounds to the nearest whole number, halves away from zero: 249.5 with " W" gives "250 W". An
    // unset value gives the dash without a unit.
    return value ? QString::number(std::llround(*value)) + unit : QStringLiteral("-");
}

QWidget *metricPill(const QString &label, const QString &value, const char *name)
{
    QFrame *pill = tintedPanel(QColor(0x80, 0x80, 0x80), 0.12, 0.0, 8);
    pill->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(0);
    // The label is set as rich text for the bold value, so both parts are escaped first; a "<" or
    // "&" in them would otherwise be read as markup.
    auto *text = new QLabel(label.toHtmlEscaped() + QStringLiteral(": <b>") + value.toHtmlEscaped()
                            + QStringLiteral("</b>"));
    text->setObjectName(QString::fromLatin1(name) + QStringLiteral("-text"));
    text->setTextFormat(Qt::RichText);
    text->setStyleSheet(QStringLiteral("font-size: 12px; background: transparent;"));
    row->addWidget(text);
    return pill;
}

std::vector<training_charts::PowerCurveSeriesData> sessionCurves(const SessionPowerCurveData &data)
{
    using l10n::L10n;
    const auto &scheme = kit::ThemeService::current().app.scheme;
    // The comparison lines' blue-grey, orange and green, deepened where the page needs it: the
    // bright orange and green stand out on the dark page but fade into the light one.
    const auto line = [&scheme](QColor color) {
        // The adjustment is made against the current surface colour, so these colours belong to
        // one theme and must be worked out again when it changes.
        return argbOf(kit::readableOn(color, scheme.surface, kit::markContrast));
    };
    return {
        {L10n::pick(u"Session", u"Harjoitus"), argbOf(scheme.primary), data.session.points},
        {L10n::pick(u"All-Time", u"Kaikkien aikojen"),
         line(QColor(0x60, 0x7D, 0x8B)),
         data.comparison.allTime.points},
        {L10n::pick(u"Last 90d", u"Viim. 90 pv"),
         line(QColor(0xFF, 0x98, 0x00)),
         data.comparison.last90Days.points},
        {L10n::pick(u"Prev Season", u"Edellinen kausi"),
         line(QColor(0x4C, 0xAF, 0x50)),
         data.comparison.previousYear.points},
    };
}

} // namespace

SessionPowerCurveSource::SessionPowerCurveSource(
    std::shared_ptr<database::TavroloDatabase> database,
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> athleteSettings,
    training::PowerCurveRepository::NowProvider now)
    : m_database(std::move(database))
    , m_athleteSettings(std::move(athleteSettings))
{
    // The repository works on a reference to the database, which the shared pointer beside it
    // keeps alive. m_database is declared before m_repository and so is destroyed after it.
    // Without a database the repository stays null, and load reports that.
    if (m_database) {
        m_repository =
            std::make_unique<training::PowerCurveRepository>(*m_database, nullptr, std::move(now));
    }
}

// Static with the source passed by value: the coroutine itself owns a share, so the repository
// reference below stays valid across the waits even if the caller lets its own share go.
QCoro::Task<SessionPowerCurveData>
SessionPowerCurveSource::load(std::shared_ptr<SessionPowerCurveSource> source,
                              training::TrainingSession session)
{
    if (!source->m_repository) {
        throw std::runtime_error("Database not available");
    }
    training::PowerCurveRepository &repository = *source->m_repository;
    SessionPowerCurveData data;
    // Without a settings repository or stored settings the weight keeps its default of 70 kg.
    if (source->m_athleteSettings) {
        if (const auto stored = co_await source->m_athleteSettings->getSettings()) {
            data.weightKg = stored->weightKg;
        }
    }
    // The same normalised sport goes into each curve read, so the session and the comparison
    // curves are looked up under one name.
    const QString sport = training::normalizePowerCurveSportType(session.sessionType());
    data.session = co_await repository.getSessionCurve(session.id(), sport);
    // Fills the gap for a session whose best efforts were not stored yet, then reads the curve
    // again. Without power samples the curve stays empty, and the section later hides itself.
    if (data.session.points.empty() && session.hasPowerSamples()) {
        co_await repository.upsertSessionBestEfforts(session);
        data.session = co_await repository.getSessionCurve(session.id(), sport);
    }
    // Read last, after any new best efforts of this session have been stored.
    data.comparison = co_await repository.getComparisonCurves(sport);
    co_return data;
}

PowerCurvePillTexts powerCurvePillTexts(const training::PowerCurveSummary &curve)
{
    // CP and W' come from the fitted model and are missing together, while eFTP is separate: an
    // eFTP of 250.4 without a model gives "250 W", "-", "-".
    const auto model = curve.model;
    return {
        wholeOrDash(curve.eftp, QStringLiteral(" W")),
        wholeOrDash(model ? std::optional(model->cp) : std::nullopt, QStringLiteral(" W")),
        wholeOrDash(model ? std::optional(model->wPrime) : std::nullopt, QStringLiteral(" J")),
    };
}

SessionPowerCurveSection::SessionPowerCurveSection(const training::TrainingSession &session,
                                                   Loader loader,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_loader(std::move(loader))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("session-power-curve"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // Shows the spinner before the load starts. The column has to exist by now, because a loader
    // that finishes without suspending leads to the next rebuild while the constructor is still
    // running.
    rebuild();
    // The session's curve is drawn in the theme's primary colour: drawn again in the new one.
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            // Before the load ends there is just the spinner, which this handler leaves as it is.
            if (m_loaded)
                rebuild();
        });
    runtime::fireAndForget(runLoad(session), QStringLiteral("SessionPowerCurveSection"));
}

// The session is taken by value, since the constructor's reference may be gone by the time the
// loader resumes.
QCoro::Task<void> SessionPowerCurveSection::runLoad(training::TrainingSession session)
{
    QPointer<SessionPowerCurveSection> self(this);
    // A copy: the loader stays callable if this view goes while it runs.
    const Loader loader = m_loader;
    // Stays empty when the loader throws, which is how rebuild learns of a failure.
    std::optional<SessionPowerCurveData> data;
    try {
        data = co_await loader(std::move(session));
    } catch (...) {
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        // An exception carries no stack here: its type and text go with the message.
        logging::LogManager::instance().logger().error(
            QStringLiteral("Session power curve failed to load"),
            error.type + QStringLiteral(": ") + error.message);
    }
    // Tested after success and failure alike, before any member is touched: the section may have
    // been destroyed during the wait.
    if (!self) {
        co_return;
    }
    // Set after a failure as well, or the spinner would turn forever.
    self->m_loaded = true;
    self->m_data = std::move(data);
    self->rebuild();
}

void SessionPowerCurveSection::setPerKg(bool perKg)
{
    // The loaded data is kept and redrawn, with no new load. A call before the load ends is
    // remembered and applies to the first drawing.
    m_perKg = perKg;
    rebuild();
}

void SessionPowerCurveSection::rebuild()
{
    if (m_shown) {
        // Deleted later: the change may come from the unit toggle inside it.
        m_shown->hide();
        m_shown->deleteLater();
        m_shown = nullptr;
    }
    if (!m_loaded) {
        auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
        m_shown = spinner;
        m_column->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    // A failed load and a session without curve points end the same way: the whole section is
    // hidden, even if the comparison curves have points.
    if (!m_data || m_data->session.points.empty()) {
        hide();
        return;
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->addWidget(sectionHeading(QStringLiteral("POWER CURVE")));
    header->addStretch();
    QPointer<SessionPowerCurveSection> self(this);
    // The switch is made anew with each rebuild and so starts from m_perKg; a fixed start value
    // would jump back after the first change. Its callback replaces the body that holds it.
    auto *unit = new kit::TavroloSegmentedControl<bool>(
        {.segments = {{false, QStringLiteral("W")}, {true, QStringLiteral("W/kg")}},
         .value = m_perKg,
         .onChanged =
             [self](const bool &perKg) {
                 if (self) {
                     self->setPerKg(perKg);
                 }
             },
         .height = 30});
    unit->setObjectName(QStringLiteral("power-curve-unit"));
    header->addWidget(unit);
    column->addLayout(header);
    const PowerCurvePillTexts pills = powerCurvePillTexts(m_data->session);
    auto *pillRow = new kit::WrapRow(8, 8);
    pillRow->addWidget(metricPill(QStringLiteral("eFTP"), pills.eftp, "power-pill-eftp"));
    pillRow->addWidget(metricPill(QStringLiteral("CP"), pills.cp, "power-pill-cp"));
    pillRow->addWidget(metricPill(QStringLiteral("W'"), pills.wPrime, "power-pill-wprime"));
    column->addWidget(pillRow);
    // The series are the same for both units; the flag and the weight go along with them.
    auto *chart = new training_charts::PowerCurveChart({
        .series = sessionCurves(*m_data),
        .perKg = m_perKg,
        .weightKg = m_data->weightKg,
        .height = powerCurveHeight,
    });
    chart->setObjectName(QStringLiteral("session-power-chart"));
    column->addWidget(chart);
    // Part of the body, so the rule goes away with it when the section has nothing to show.
    column->addWidget(sectionDivider());
    m_shown = body;
    m_column->addWidget(body);
}

} // namespace tavrolo::training_details_view
