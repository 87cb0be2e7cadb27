/*
 * Shows one night's series as a column of chips, summaries and the graph body, or a single text
 * when the night has no points. A new night and a chip click both end in rebuild(), which empties
 * the column, makes the chips and summaries anew and puts the lasting widgets back. The user's
 * choice survives this in m_hidden, which rebuild() reads for the chips and the series. The
 * controller is optional: without it the body gets empty hover hooks and the pointer region is not
 * watched.
 */
#include "screens/sleep/ui/sleep_multi_type_chart.h"

#include "l10n/l10n.h"
#include "screens/common_components/filter_editor/tavrolo_text_filter_chip.h"
#include "screens/sleep/ui/sleep_chart_shaping.h"
#include "screens/sleep/ui/sleep_charts_controller.h"
#include "ui_kit/charts/sleep_multi_type_graph_body.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace tavrolo::sleep_ui {

using l10n::L10n;

namespace {

constexpr int noSummaryGap = 8;
constexpr int bodyGap = 16;

// The bordered block of the series' summaries.
class SummaryBlock final : public QWidget
{
public:
    explicit SummaryBlock(QWidget *parent)
        : QWidget(parent)
    {}

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the whole
        // stroke inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and the
        // stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// The square in a series' colour before its label.
class ColorSquare final : public QWidget
{
public:
    ColorSquare(QColor color, QWidget *parent)
        : QWidget(parent)
        , m_color(std::move(color))
    {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

QLabel *statPill(const QString &text, QWidget *parent)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *pill = kit::makeStyledLabel(text, theme.text.labelMedium, parent, true);
    pill->setObjectName(QStringLiteral("sleepStatPill"));
    // The selector works through the object name set just above, so the two must change together.
    // The colour is written into the sheet when the pill is made; a changed theme reaches it when
    // rebuild() makes new pills.
    pill->setStyleSheet(QStringLiteral("QLabel#sleepStatPill { background: %1; border-radius: 10px;"
                                       " padding: 2px 8px; }")
                            .arg(theme.scheme.surfaceContainerHighest.name(QColor::HexArgb)));
    return pill;
}

QWidget *summaryLine(const SleepSeriesSummary &summary, QWidget *parent)
{
    const kit::AppTheme &theme = kit::ThemeService::current().app;
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("sleepSeriesSummary"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ColorSquare(QColor::fromRgba(summary.color.argb), line));
    row->addWidget(kit::makeStyledLabel(summary.label, theme.text.bodyMedium, line, true));
    // The stretch takes the spare width, which pushes the pills to the right edge.
    row->addStretch(1);
    for (const QString &pill : summary.pills)
        row->addWidget(statPill(pill, line));
    return line;
}

} // namespace

SleepMultiTypeChart::SleepMultiTypeChart(sleep::Sleep night,
                                         QString chartId,
                                         std::shared_ptr<SleepChartsController> controller,
                                         QStringList variables,
                                         QWidget *parent)
    : QWidget(parent)
    , m_night(std::move(night))
    , m_chartId(std::move(chartId))
    , m_controller(std::move(controller))
    , m_variables(std::move(variables))
    , m_column(new QVBoxLayout(this))
    , m_top(nullptr)
    , m_region(new QWidget(this))
    , m_body(nullptr)
    , m_empty(kit::makeStyledLabel(L10n::pick(u"No data available", u"Ei tietoja saatavilla"),
                                   kit::ThemeService::current().app.text.bodyMedium,
                                   this,
                                   true))
{
    setObjectName(QStringLiteral("sleepMultiTypeChart"));
    m_region->setObjectName(QStringLiteral("sleepChartPointerRegion"));
    // Made here and not in the initialiser list because it needs m_region as its parent. It reads
    // the members m_controller and m_chartId, as the parameters of the constructor have been moved
    // from by now.
    m_body = new charts::SleepMultiTypeGraphBody(m_controller ? m_controller->hoverHooks(m_chartId)
                                                              : charts::SleepChartHoverHooks{},
                                                 m_region);
    auto *regionColumn = new QVBoxLayout(m_region);
    regionColumn->setContentsMargins(0, 0, 0, 0);
    regionColumn->addWidget(m_body);
    if (m_controller)
        m_controller->watchPointer(m_region, m_chartId);
    m_empty->setObjectName(QStringLiteral("sleepChartNoData"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Until this call neither the region nor the empty text is in the column; rebuild() decides
    // which of them goes in.
    rebuild();
}

// Child widgets are otherwise deleted by the QWidget base, which runs after the members,
// m_controller among them, are gone. Deleting the body here also takes it out of its parent's
// children, so it is not deleted twice.
SleepMultiTypeChart::~SleepMultiTypeChart()
{
    // The body ends its subscription while the controller is still held.
    delete m_body;
}

// m_hidden is left as it is, so a variable that one night lacks is still hidden when a later night
// has it again.
void SleepMultiTypeChart::setNight(sleep::Sleep night)
{
    m_night = std::move(night);
    rebuild();
}

// A selected chip means a visible series, so selecting removes the key from m_hidden. The
// contains() check keeps each key in the list at most once.
void SleepMultiTypeChart::toggle(const QString &key, bool selected)
{
    if (selected)
        m_hidden.removeAll(key);
    else if (!m_hidden.contains(key))
        m_hidden.push_back(key);
    rebuild();
}

void SleepMultiTypeChart::rebuild()
{
    // Deleting a layout item does not delete its widget, so m_region and m_empty live on and can
    // be added again below.
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    // A chip of the old row may be calling: it goes once its event is done.
    kit::discardWidget(m_top);
    // Cleared at once because the return for a night without points makes no new top; the next
    // rebuild would otherwise discard the same widget again.
    m_top = nullptr;
    const bool finnish = L10n::isFinnish();
    const bool dark = kit::ThemeService::current().brightness() == kit::Brightness::Dark;
    const QStringList available = availableSleepChartVariables(m_night, m_variables);
    // Hidden variables count too. With every chip off the chart and its chips stay, so the series
    // can be brought back; the text is for a night with no points at all.
    const bool anyPoints = std::ranges::any_of(
        available, [&](const QString &key) { return !sleepVariablePoints(m_night, key).empty(); });
    m_region->setVisible(anyPoints);
    m_empty->setVisible(!anyPoints);
    if (!anyPoints) {
        m_body->setSeries({});
        m_column->addWidget(m_empty, 1);
        return;
    }
    std::vector<chart_core::SleepSampleSeries> series =
        sleepChartSeries(m_night, available, m_hidden, finnish, dark);
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("sleepMultiTypeTop"));
    auto *top = new QVBoxLayout(m_top);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    // The test is on the variables asked for, not on those the night has: with two asked for and
    // one available, a single chip is still shown.
    if (m_variables.size() > 1) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        // Becomes null when the chart is destroyed, so a late chip callback does nothing. Each
        // callback also copies its key, since the loop's reference points into a list local to
        // this method.
        const QPointer<SleepMultiTypeChart> self(this);
        for (const QString &key : available) {
            auto *chip = new filter_editor::TavroloTextFilterChip(
                key, !m_hidden.contains(key), [self, key](bool selected) {
                    if (self)
                        self->toggle(key, selected);
                });
            chip->setObjectName(QStringLiteral("sleepVariableChip_") + key);
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        top->addLayout(chips);
    }
    if (series.empty()) {
        top->addSpacing(noSummaryGap);
    } else {
        auto *block = new SummaryBlock(m_top);
        block->setObjectName(QStringLiteral("sleepSeriesSummaries"));
        auto *lines = new QVBoxLayout(block);
        lines->setContentsMargins(12, 8, 12, 8);
        lines->setSpacing(6);
        for (const auto &one : series)
            lines->addWidget(summaryLine(sleepSeriesSummary(one, finnish), block));
        top->addWidget(block);
        top->addSpacing(bodyGap);
    }
    m_column->addWidget(m_top);
    m_column->addWidget(m_region, 1);
    // Moved from last, because the summaries above still read the series.
    m_body->setSeries(std::move(series));
}

} // namespace tavrolo::sleep_ui
