/*
 * Shows a template's steps as an intensity chart with a unit dropdown, a zone checkbox and a
 * legend. The work is split in two: rebuild throws the widgets away and makes them anew for a step
 * list, while redraw computes the chart data and refreshes the existing widgets. The controls
 * write their choice into m_display and call redraw, and changed athlete settings reach the chart
 * the same way through m_athlete. Without steps there is a placeholder box and the control
 * pointers stay null.
 */
#include "screens/planning/ui/template_preview_graph.h"

#include "features/planning/phase_intensity_color.h"
#include "features/settings/athlete_settings_notifier.h"
#include "screens/planning/ui/template_preview_chart.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::planning_ui {
namespace {

constexpr kit::Icon previewEmptyIcon{0xE106}; // list

const kit::ThemeTokens &previewTokens()
{
    return kit::ThemeService::current();
}

// Measuring in itemSizes and painting in paintEvent share this font; with two different ones the
// names might no longer fit their boxes.
QFont previewLegendFont()
{
    return previewTokens().app.text.bodySmall.font();
}

} // namespace

TemplatePreviewGraph::TemplatePreviewGraph(
    std::vector<planning::WorkoutStepPtr> steps,
    int chartHeight,
    std::shared_ptr<settings::AthleteSettingsNotifier> athlete,
    planning::WorkoutType workoutType,
    QWidget *parent)
    : QWidget(parent)
    , m_steps(std::move(steps))
    , m_chartHeight(chartHeight)
    , m_notifier(std::move(athlete))
    , m_workoutType(workoutType)
{
    setObjectName(QStringLiteral("template-preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The settings are copied before rebuild runs, since its redraw already reads m_athlete for
    // the zones and the pace unit.
    if (m_notifier) {
        m_athlete = m_notifier->settings();
        connect(m_notifier.get(), &settings::AthleteSettingsNotifier::changed, this, [this] {
            takeSettings();
        });
    }
    m_display.unit = preferredPreviewUnit(m_steps);
    rebuild();
}

// Cuts the connection before the members are destroyed. QObject's own cleanup comes only after
// that, and the shared notifier may outlive this widget.
TemplatePreviewGraph::~TemplatePreviewGraph()
{
    if (m_notifier)
        disconnect(m_notifier.get(), nullptr, this, nullptr);
}

void TemplatePreviewGraph::takeSettings()
{
    if (!m_notifier)
        return;
    const auto &current = m_notifier->settings();
    if (m_athlete && *m_athlete == current)
        return;
    m_athlete = current;
    redraw();
}

void TemplatePreviewGraph::setSteps(std::vector<planning::WorkoutStepPtr> steps)
{
    m_steps = std::move(steps);
    m_display.unit = preferredPreviewUnit(m_steps);
    rebuild();
}

// Calls redraw and not rebuild, because rebuild would delete the dropdown while its callback is
// still running. A unit the steps don't offer is replaced in redraw: power for steps with heart
// rate targets alone ends up as heart rate again.
void TemplatePreviewGraph::chooseUnit(PreviewUnit unit)
{
    if (unit == m_display.unit)
        return;
    m_display.unit = unit;
    redraw();
}

// Heart rate and pace each have their own flag, so hiding the bands for one leaves the other's
// alone. With power or RPE shown no flag changes.
void TemplatePreviewGraph::setZonesShown(bool shown)
{
    if (m_display.unit == PreviewUnit::heartRate)
        m_display.showHrZones = shown;
    else if (m_display.unit == PreviewUnit::pace)
        m_display.showPaceZones = shown;
    redraw();
}

QSize TemplatePreviewGraph::sizeHint() const
{
    // A centring layout hands out no more than the hint's width.
    constexpr int wideEnough = 1600;
    return {wideEnough, QWidget::sizeHint().height()};
}

// Asks isHidden rather than isVisible, so the answer holds even while the window itself is not on
// screen. Without steps there is no hint label and the answer is false.
bool TemplatePreviewGraph::showsHint() const
{
    return m_hint && !m_hint->isHidden();
}

void TemplatePreviewGraph::rebuild()
{
    // Deleting the body takes its child widgets along, so the pointers to them are cleared at
    // once. redraw takes a null m_chart to mean that no controls exist.
    delete m_body;
    m_body = new QWidget(this);
    m_unit = nullptr;
    m_zones = nullptr;
    m_chart = nullptr;
    m_hint = nullptr;
    m_legend = nullptr;
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (m_steps.empty()) {
        auto *box = new QWidget(m_body);
        box->setObjectName(QStringLiteral("template-preview-empty"));
        box->setFixedHeight(m_chartHeight);
        // The name selector keeps the border off the two labels inside, which a bare rule would
        // also reach.
        box->setStyleSheet(QStringLiteral("#template-preview-empty { border: 1px solid %1; "
                                          "border-radius: 8px; }")
                               .arg(previewTokens().app.scheme.outlineVariant.name()));
        auto *inner = new QVBoxLayout(box);
        inner->setAlignment(Qt::AlignCenter);
        auto *icon = new QLabel(previewEmptyIcon.text(), box);
        icon->setFont(kit::iconFont(48));
        icon->setAlignment(Qt::AlignCenter);
        QPalette muted = icon->palette();
        muted.setColor(QPalette::WindowText, previewTokens().app.scheme.onSurfaceVariant);
        icon->setPalette(muted);
        auto *text = kit::makeStyledLabel(QStringLiteral("No workout structure defined"),
                                          previewTokens().app.text.bodyMedium,
                                          box,
                                          true);
        text->setAlignment(Qt::AlignCenter);
        inner->addWidget(icon);
        inner->addWidget(text);
        column->addWidget(box);
        return;
    }

    auto *controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 8);
    controls->setSpacing(12);
    m_unit = new kit::TavroloDropdownButton<PreviewUnit>(
        kit::TavroloDropdownOptions<PreviewUnit>{
            .value = m_display.unit,
            .onChanged = [this](const PreviewUnit &unit) { chooseUnit(unit); },
            .items = availablePreviewUnits(m_steps),
            .itemLabel =
                [this](const PreviewUnit &unit) {
                    // Reads m_athlete at the time of the call, so the pace name can follow a later
                    // change of settings.
                    return previewUnitDisplayName(unit, m_athlete ? &*m_athlete : nullptr);
                },
            .look = {.placeholder = {}, .label = QStringLiteral("Unit"), .width = 200}},
        m_body);
    m_unit->setObjectName(QStringLiteral("template-preview-unit"));
    controls->addWidget(m_unit, 0, Qt::AlignBottom);
    m_zones = new kit::TavroloCheckbox(
        true, [this](bool shown) { setZonesShown(shown); }, QStringLiteral("HR Zones"), m_body);
    m_zones->setObjectName(QStringLiteral("template-preview-zones"));
    controls->addWidget(m_zones, 0, Qt::AlignBottom);
    controls->addStretch(1);
    column->addLayout(controls);

    auto *area = new QWidget(m_body);
    area->setFixedHeight(m_chartHeight);
    auto *stack = new QGridLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    m_chart = new TemplatePreviewChart({}, area);
    stack->addWidget(m_chart, 0, 0);
    m_hint = kit::makeStyledLabel(QStringLiteral("Add intensity targets to improve preview"),
                                  previewTokens().app.text.bodySmall,
                                  area,
                                  true);
    m_hint->setObjectName(QStringLiteral("template-preview-hint"));
    // The hint shares grid cell 0,0 with the chart and lies over it; letting mouse events through
    // keeps the chart below it hoverable.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setAutoFillBackground(true);
    m_hint->setContentsMargins(12, 6, 12, 6);
    stack->addWidget(m_hint, 0, 0, Qt::AlignCenter);
    column->addWidget(area);

    const auto entries = previewLegendEntries(m_steps);
    if (!entries.empty()) {
        column->addSpacing(8);
        m_legend = new TemplatePreviewLegend(entries, m_body);
        column->addWidget(m_legend);
    }
    redraw();
}

void TemplatePreviewGraph::redraw()
{
    if (!m_chart)
        return;
    const auto units = availablePreviewUnits(m_steps);
    if (std::find(units.begin(), units.end(), m_display.unit) == units.end())
        m_display.unit = units.front();
    const settings::AthleteSettings *athlete = m_athlete ? &*m_athlete : nullptr;
    auto data = templateChartData(m_steps, m_display, athlete, m_workoutType);
    // Must come before setData, which moves the data away.
    m_hint->setVisible(!data.hasIntensity());
    m_chart->setData(std::move(data));

    // The items go in before the value so that the dropdown is given a value its list contains.
    m_unit->setItems(units);
    m_unit->setValue(m_display.unit);
    const bool zoneUnit =
        m_display.unit == PreviewUnit::heartRate || m_display.unit == PreviewUnit::pace;
    m_zones->setVisible(zoneUnit);
    if (zoneUnit) {
        const bool heartRate = m_display.unit == PreviewUnit::heartRate;
        m_zones->setValue(heartRate ? m_display.showHrZones : m_display.showPaceZones);
        // Relabels the checkbox through its inner label, so one control serves both units; if it
        // has no such child, the text stays as it is.
        if (auto *text = m_zones->findChild<QLabel *>())
            text->setText(heartRate ? QStringLiteral("HR Zones") : QStringLiteral("Pace Zones"));
    }
}

TemplatePreviewLegend::TemplatePreviewLegend(std::vector<PreviewLegendEntry> entries,
                                             QWidget *parent)
    : kit::FlowRowWidget({.spacing = entryGap, .runSpacing = lineGap, .centredLines = true}, parent)
    , m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("template-preview-legend"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

std::vector<QSizeF> TemplatePreviewLegend::itemSizes(double /*width*/) const
{
    const QFontMetricsF metrics(previewLegendFont());
    // The height never falls below the swatch's 12 px. In width, a name of 50 px gives a box of 12
    // + 6 + 50 = 68 px.
    const double height = std::max<double>(swatch, metrics.height());
    std::vector<QSizeF> sizes;
    sizes.reserve(m_entries.size());
    for (const PreviewLegendEntry &entry : m_entries)
        sizes.emplace_back(swatch + swatchGap + metrics.horizontalAdvance(entry.name), height);
    return sizes;
}

QSize TemplatePreviewLegend::sizeHint() const
{
    return {preferredWidth(), heightForWidth(width() > 0 ? width() : preferredWidth())};
}

void TemplatePreviewLegend::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(previewLegendFont());
    const auto placed = placedBoxes(width());
    const QFontMetricsF metrics(previewLegendFont());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QRectF &box = placed[i];
        // fromRgba keeps the alpha that the plain QRgb constructor of QColor would drop.
        const QColor color = QColor::fromRgba(
            planning::getPhaseIntensityClassColor(m_entries[i].intensityClass, 0.6).argb);
        // Centred on the box: at a height of 16 and top 0 the square runs from 2 to 14.
        const QRectF square(box.left(), box.center().y() - swatch / 2.0, swatch, swatch);
        painter.fillRect(square, color);
        painter.setPen(previewTokens().app.scheme.onSurface);
        // The text starts 18 px into the box but is given the full box width, which leaves it room
        // to spare on the right.
        painter.drawText(QRectF(square.right() + swatchGap, box.top(), box.width(), box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         m_entries[i].name);
    }
}

} // namespace tavrolo::planning_ui
