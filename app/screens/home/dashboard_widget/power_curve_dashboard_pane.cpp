/*
 * Shows either power-duration curves or a ranking list for one sport, loaded through an
 * asynchronous loader. Changes of sport, view, duration or period start a new load with a higher
 * ticket, and an answer is accepted when its ticket is still the latest. An accepted answer
 * replaces the stored data and failure flag, and the pane then rebuilds its whole content from
 * them. A change of unit skips the load and rebuilds from the stored data. The ranking list turns
 * each entry into a clickable row and rewrites its dates whenever its width changes.
 */
#include "screens/home/dashboard_widget/power_curve_dashboard_pane.h"

#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/settings/athlete_settings_repository.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/session_openers.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/home/dashboard_widget/performance_panels.h"
#include "screens/training/charts/power_curve_chart.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/wrap_row.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using l10n::L10n;

constexpr int dropdownWidth = 120;

// rgba() packs the colour as 0xAARRGGBB with the alpha kept: the light theme's blue becomes
// 0xFF2563EB, and the translucent curve colours keep their opacity.
widget_spec::ArgbColor argbOf(const QColor &color)
{
    return widget_spec::ArgbColor{static_cast<std::uint32_t>(color.rgba())};
}

QColor onSurfaceAt(double opacity)
{
    return kit::withOpacity(kit::ThemeService::current().app.scheme.onSurface, opacity);
}

// The series are listed in a fixed order and each is passed on even when its points are empty. The
// points are copied, so the stored comparison stays usable for the next rebuild.
std::vector<training_charts::PowerCurveSeriesData>
dashboardCurves(const training::PowerCurveComparisonResult &comparison)
{
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    const QColor blue = dark ? QColor(0x60, 0xA5, 0xFA) : QColor(0x25, 0x63, 0xEB);
    return {
        {L10n::pick(u"Last 90 days", u"Viim. 90 päivää"),
         argbOf(blue),
         comparison.last90Days.points},
        {L10n::pick(u"All time", u"Kaikkien aikojen"),
         argbOf(onSurfaceAt(0.55)),
         comparison.allTime.points},
        {L10n::pick(u"Previous season", u"Edellinen kausi"),
         argbOf(onSurfaceAt(0.25)),
         comparison.previousYear.points},
    };
}

// The label is made without a parent; the layout that the caller adds it to gives it one and with
// that an owner.
QLabel *centredText(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 12px; background: transparent; color: %1;")
                             .arg(performanceSecondaryText().name()));
    return label;
}

/// One rankings row; a click opens the session.
class RankingRow final : public QWidget
{
public:
    RankingRow(QString sessionId, PowerRankingsList::OpenSession open)
        : m_sessionId(std::move(sessionId))
        , m_open(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // A click counts on release: the left button must come up inside the row, so dragging out
    // before letting go cancels it. With an empty callback the row does nothing.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_open) {
            m_open(m_sessionId);
        }
    }

private:
    QString m_sessionId;
    PowerRankingsList::OpenSession m_open;
};

QFrame *rowDivider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    QColor colour = kit::ThemeService::current().app.scheme.outlineVariant;
    colour.setAlphaF(0.4F);
    // HexArgb writes the alpha into the style sheet colour. The default name() would leave it out
    // and draw the divider at full strength.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name(QColor::HexArgb)));
    return line;
}

} // namespace

// Weight and unit are used while the rows are built and are not stored, so another unit needs a
// new list. The rankings are kept because the dates are formatted again on later resizes.
PowerRankingsList::PowerRankingsList(std::vector<training::PowerRankingEntry> rankings,
                                     double weightKg,
                                     bool perKg,
                                     OpenSession openSession,
                                     QWidget *parent)
    : QWidget(parent)
    , m_rankings(std::move(rankings))
{
    setObjectName(QStringLiteral("power-rankings"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An empty list has no date labels, so later calls of updateDates() find nothing to change.
    if (m_rankings.empty()) {
        column->addWidget(centredText(
            L10n::pick(u"No efforts for this selection", u"Ei suorituksia tällä valinnalla"),
            "power-rankings-empty"));
        return;
    }
    for (std::size_t i = 0; i < m_rankings.size(); ++i) {
        const training::PowerRankingEntry &entry = m_rankings[i];
        if (i > 0) {
            column->addWidget(rowDivider());
        }
        auto *row = new RankingRow(entry.sessionId, openSession);
        row->setObjectName(QStringLiteral("power-ranking-row"));
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(4, 8, 4, 8);
        cells->setSpacing(8);
        auto *rank = new QLabel(QStringLiteral("#") + QString::number(entry.rank));
        rank->setFixedWidth(28);
        rank->setStyleSheet(QStringLiteral("font-weight: 700; background: transparent;"));
        // Left without text here: the date's format depends on the list's width, and updateDates()
        // fills it in.
        auto *date = new QLabel;
        date->setObjectName(QStringLiteral("power-ranking-date"));
        date->setStyleSheet(QStringLiteral("background: transparent;"));
        auto *value = new QLabel(formatRankingValue(entry.watts, weightKg, perKg));
        value->setObjectName(QStringLiteral("power-ranking-value"));
        value->setStyleSheet(QStringLiteral("font-weight: 700; background: transparent;"));
        cells->addWidget(rank);
        // The stretch gives the date the spare width and pushes the value to the right edge.
        cells->addWidget(date, 1);
        cells->addWidget(value);
        column->addWidget(row);
    }
    column->addStretch();
    // The rows are children of this widget by now, which findChildren() needs. The width may still
    // be provisional; the resize event that follows the real layout corrects the format.
    updateDates();
}

void PowerRankingsList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateDates();
}

void PowerRankingsList::updateDates()
{
    // Labels and entries are paired by position. The rows were added in ranking order, so label 0
    // belongs to entry 0 and so on. Another label with this object name, or rows in another order,
    // would put dates on the wrong entries.
    const auto dates = findChildren<QLabel *>(QStringLiteral("power-ranking-date"));
    for (qsizetype i = 0; i < dates.size() && i < static_cast<qsizetype>(m_rankings.size()); ++i) {
        dates[i]->setText(
            formatRankingDate(m_rankings[static_cast<std::size_t>(i)].sessionStartAt, width()));
    }
}

// The services are looked up once and shared by every load through one source object; handing its
// shared pointer to load() lets a running load hold on to it. The open callback captures the
// registry by reference, so the registry must outlive the pane.
PowerCurveDashboardPane::PowerCurveDashboardPane(PowerPaneSettings settings,
                                                 runtime::ServiceRegistry &registry,
                                                 QWidget *parent)
    : PowerCurveDashboardPane(
        std::move(settings),
        [source = std::make_shared<PowerPaneSource>(
             registry.tryFind<database::TavroloDatabase>(),
             registry.tryFind<samplestore::AbstractDuckDbService>(),
             registry.tryFind<settings::AbstractAthleteSettingsRepository>())](
            PowerPaneRequest request) { return PowerPaneSource::load(source, request); },
        [&registry](const QString &sessionId) {
            navigation::openTrainingSessionDetailsById(registry, sessionId);
        },
        parent)
{}

PowerCurveDashboardPane::PowerCurveDashboardPane(PowerPaneSettings settings,
                                                 Loader loader,
                                                 PowerRankingsList::OpenSession openSession,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_settings(std::move(settings))
    , m_loader(std::move(loader))
    , m_openSession(std::move(openSession))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("power-curve-pane"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // Comes last because a loader that answers without suspending runs through to rebuild() inside
    // this call, and that needs m_column to be ready.
    reload();
}

void PowerCurveDashboardPane::setSettings(PowerPaneSettings settings)
{
    // Compared before the move below overwrites the old settings. The field left out is
    // useWattsPerKg, which affects drawing but not the request. Passing identical settings also
    // ends in a plain rebuild.
    const bool sameSource =
        settings.sport == m_settings.sport && settings.showRankings == m_settings.showRankings;
    m_settings = std::move(settings);
    if (sameSource) {
        rebuild();
        return;
    }
    reload();
}

// An argument left empty keeps the earlier choice. The stored data and the widgets on show are not
// touched here; they are replaced when the answer is accepted.
void PowerCurveDashboardPane::reload(std::optional<std::int64_t> rankingDurationSeconds,
                                     std::optional<PowerRankingRange> rankingRange)
{
    if (rankingDurationSeconds) {
        m_durationSeconds = *rankingDurationSeconds;
    }
    if (rankingRange) {
        m_range = *rankingRange;
    }
    const PowerPaneRequest request{
        m_settings.sport, m_settings.showRankings, m_durationSeconds, m_range};
    // The ticket is raised before the coroutine starts and handed over by value. If loads 1 and 2
    // are both running, m_ticket is 2, so answer 2 is taken whichever comes first and answer 1
    // fails the comparison.
    runtime::fireAndForget(runLoad(++m_ticket, request), QStringLiteral("PowerCurveDashboardPane"));
}

// Both parameters are taken by value and so live in the coroutine's frame; the request built in
// reload() is gone once that function returns.
QCoro::Task<void> PowerCurveDashboardPane::runLoad(std::uint64_t ticket, PowerPaneRequest request)
{
    QPointer<PowerCurveDashboardPane> self(this);
    // A copy: the loader stays callable if this view goes while it runs.
    const Loader loader = m_loader;
    // Stays empty when the loader throws, and that emptiness is what marks the load as failed
    // further down.
    std::optional<PowerCurveDashboardData> data;
    try {
        data = co_await loader(std::move(request));
    } catch (...) {
        // Logging happens before the ticket check, so a failure is recorded even when the pane is
        // gone or a newer load has replaced this one.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        // An exception carries no stack here: its type and text go with the message.
        logging::LogManager::instance().logger().error(
            QStringLiteral("Power curve widget failed to load"),
            error.type + QStringLiteral(": ") + error.message);
    }
    // The newest load wins; an older answer arriving later is dropped.
    if (!self || ticket != self->m_ticket) {
        co_return;
    }
    // Flag and data are set together: a failure also clears earlier data, and a success clears an
    // earlier failure.
    self->m_failed = !data;
    self->m_data = std::move(data);
    self->rebuild();
}

void PowerCurveDashboardPane::rebuild()
{
    // Deleted later: the change may come from one of its dropdowns.
    kit::discardWidget(m_shown);
    auto *shown = new QWidget;
    auto *column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The failure is tested before the missing data, because a failed load leaves m_data empty
    // too.
    if (m_failed) {
        column->addWidget(performanceMessagePanel(
            L10n::pick(u"Couldn't load power data", u"Tehodataa ei voitu ladata")));
    } else if (!m_data) {
        column->addWidget(performanceLoadingBike(), 1, Qt::AlignCenter);
    } else {
        // The controls are added before the body is chosen, so the user can still pick another
        // duration or period when the body says there is nothing to show.
        if (m_settings.showRankings) {
            column->addWidget(rankingControls());
        }
        column->addWidget(body(), 1);
    }
    // Remembered so that the next rebuild can discard this widget before adding its successor.
    m_shown = shown;
    m_column->addWidget(shown, 1);
}

QWidget *PowerCurveDashboardPane::rankingControls()
{
    auto *row = new kit::WrapRow(8, 8);
    row->setObjectName(QStringLiteral("power-ranking-controls"));
    // The dropdown callbacks hold this guarded pointer instead of a bare this, so a call that
    // comes after the pane is gone does nothing.
    QPointer<PowerCurveDashboardPane> self(this);
    auto *duration = new kit::TavroloDropdownButton<std::int64_t>(
        {.value = m_durationSeconds,
         .onChanged =
             [self](const std::int64_t &seconds) {
                 if (self) {
                     // The empty second argument leaves the chosen period as it is. The new load
                     // ends in rebuild(), which replaces this very dropdown.
                     self->reload(seconds, std::nullopt);
                 }
             },
         .items = {training::powerCurveDurations.begin(), training::powerCurveDurations.end()},
         .itemLabel = &training_charts::formatPowerCurveDuration,
         .look = {.placeholder = L10n::pick(u"Duration", u"Kesto"), .width = dropdownWidth}});
    duration->setObjectName(QStringLiteral("power-ranking-duration"));
    auto *range = new kit::TavroloDropdownButton<PowerRankingRange>(
        {.value = m_range,
         .onChanged =
             [self](const PowerRankingRange &chosen) {
                 if (self) {
                     self->reload(std::nullopt, chosen);
                 }
             },
         .items = {powerRankingRanges.begin(), powerRankingRanges.end()},
         .itemLabel = &powerRankingRangeLabel,
         .look = {.placeholder = L10n::pick(u"Range", u"Aikaväli"), .width = dropdownWidth}});
    range->setObjectName(QStringLiteral("power-ranking-range"));
    row->addWidget(duration);
    row->addWidget(range);
    return row;
}

// Reads m_data without a check, so it may be called only when data is present; rebuild() does so
// in its last branch.
QWidget *PowerCurveDashboardPane::body() const
{
    // This text stands for no power data at all. When there is some but none for the chosen
    // duration and period, PowerRankingsList shows its own message.
    if (!m_data->hasAnyData()) {
        return centredText(L10n::pick(u"No power data yet", u"Ei vielä tehodataa"),
                           "power-pane-empty");
    }
    if (m_settings.showRankings) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        // The list gets copies of the rankings and the callback, so the stored data can serve
        // another rebuild, for instance after a change of unit.
        auto *list = new PowerRankingsList(
            m_data->rankings, m_data->weightKg, m_settings.useWattsPerKg, m_openSession);
        list->setAutoFillBackground(false);
        scroll->setWidget(list);
        return scroll;
    }
    // The chart receives watts together with the unit flag and the weight; no conversion per
    // kilogram is done here.
    auto *chart = new training_charts::PowerCurveChart({
        .series = dashboardCurves(m_data->comparison),
        .perKg = m_settings.useWattsPerKg,
        .weightKg = m_data->weightKg,
    });
    chart->setObjectName(QStringLiteral("power-pane-chart"));
    return chart;
}

} // namespace tavrolo::home
