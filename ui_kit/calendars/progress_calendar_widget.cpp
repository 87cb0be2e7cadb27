/*
 * Builds the progress calendar's widget tree and moves it through months and years. Each change of
 * inputs, units or month updates the members and then calls rebuild(), which replaces the whole
 * content with a month or year grid made from them. Navigation buttons lead to showMonthsAfter(),
 * the one place that reports a new range to the host; the host can answer through setInputs(),
 * which reports nothing back and so cannot start a loop.
 */
#include "ui_kit/calendars/progress_calendar_widget.h"

#include "ui_kit/calendars/calendar_header.h"
#include "ui_kit/calendars/calendar_navigation.h"
#include "ui_kit/calendars/progress_day_grid.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <array>

namespace tavrolo::calendars {

namespace {

constexpr std::array<QRgb, 5> legendLight = {
    0xFFEBEDF0, 0xFF9BE9A8, 0xFF40C463, 0xFF30A14E, 0xFF216E39};
// The first entry is only a filler: paintEvent() replaces it with a surface colour of the theme.
constexpr std::array<QRgb, 5> legendDark = {0, 0xFF0E4429, 0xFF006D32, 0xFF26A641, 0xFF39D353};

/// "Less", five fixed swatches, "More".
class ProgressLegend final : public QWidget
{
public:
    explicit ProgressLegend(double swatch)
        : m_swatch(swatch)
    {
        // At least 16 pixels for the text, or the swatch with 1 pixel above and below.
        setMinimumHeight(static_cast<int>(std::max(16.0, swatch + 2)));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &scheme = kit::ThemeService::current().app.scheme;
        const bool dark = scheme.brightness == kit::Brightness::Dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(kit::interFont(10));
        QColor text = scheme.onSurface;
        text.setAlphaF(0.6F);
        painter.setPen(text);
        const QFontMetricsF metrics(painter.font());
        const double lessWidth = metrics.horizontalAdvance(QStringLiteral("Less"));
        const double moreWidth = metrics.horizontalAdvance(QStringLiteral("More"));
        const double total = lessWidth + 4 + 5 * (m_swatch + 2) + 4 + moreWidth;
        // Right-aligned while there is room. In a narrower widget it starts at 0, so the end is
        // cut off rather than "Less".
        double x = std::max(0.0, width() - total);
        const double middle = height() / 2.0;
        // drawText() with a point takes the baseline, so half the ascent is added to centre the
        // text on the swatches.
        painter.drawText(QPointF(x, middle + metrics.ascent() / 2 - 1), QStringLiteral("Less"));
        x += lessWidth + 4;
        for (std::size_t i = 0; i < 5; ++i) {
            // fromRgba() reads the alpha byte of the table entries, which fromRgb() would ignore.
            QColor swatch = QColor::fromRgba(dark ? legendDark.at(i) : legendLight.at(i));
            if (dark && i == 0)
                swatch = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh
                                                               : scheme.surface;
            painter.setPen(Qt::NoPen);
            painter.setBrush(swatch);
            // Drawn 1 pixel into a step of swatch + 2, the spacing that the year grid gives its
            // cells.
            painter.drawRoundedRect(QRectF(x + 1, middle - m_swatch / 2, m_swatch, m_swatch), 2, 2);
            x += m_swatch + 2;
        }
        // The swatches were drawn without a pen, so the text pen has to be restored.
        painter.setPen(text);
        painter.drawText(QPointF(x + 4, middle + metrics.ascent() / 2 - 1), QStringLiteral("More"));
    }

private:
    double m_swatch;
};

} // namespace

ProgressCalendarWidget::ProgressCalendarWidget(
    ProgressCalendarConfiguration configuration,
    std::vector<ProgressCalendarInput> inputs,
    LocalDayRange range,
    std::function<void(LocalDayRange)> onDateRangeChanged,
    QWidget *parent)
    : QWidget(parent)
    , m_configuration(std::move(configuration))
    , m_inputs(std::move(inputs))
    , m_rangeStart(range.first)
    , m_currentMonth(range.first)
    , m_onDateRangeChanged(std::move(onDateRangeChanged))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Needs m_layout and the moved-in members, so it comes last. The host is not notified of the
    // initial range, which it passed in itself.
    rebuild();
}

void ProgressCalendarWidget::setInputs(std::vector<ProgressCalendarInput> inputs,
                                       LocalDayRange range)
{
    m_inputs = std::move(inputs);
    // Only a new range start moves the view. If the range began on 1 May and the user has gone on
    // to June, fresh values for the same range leave June showing, while a range from 1 July
    // switches to July.
    if (range.first != m_rangeStart) {
        m_rangeStart = range.first;
        m_currentMonth = range.first;
    }
    rebuild();
}

void ProgressCalendarWidget::setUseImperialUnits(bool imperial)
{
    // Spares a full rebuild when nothing changes.
    if (imperial == m_useImperialUnits)
        return;
    m_useImperialUnits = imperial;
    rebuild();
}

void ProgressCalendarWidget::showMonthsAfter(int months)
{
    // Going to the 1st first avoids day clamping: 31 January plus a month would become the end of
    // February, and later steps would keep that shorter day.
    m_currentMonth = QDate(m_currentMonth.year(), m_currentMonth.month(), 1).addMonths(months);
    // Rebuilt before the host hears of it, so if the callback calls setInputs() directly, the
    // content built from the new inputs is the one that remains.
    rebuild();
    if (m_onDateRangeChanged)
        m_onDateRangeChanged(progressVisibleRange(
            m_currentMonth, m_configuration.calendarType == CalendarType::Yearly));
}

void ProgressCalendarWidget::showYearsAfter(int years)
{
    // Whole years keep the month, so m_currentMonth stays on the 1st of the same month.
    showMonthsAfter(12 * years);
}

QWidget *ProgressCalendarWidget::yearFooter()
{
    // Created without a parent; the layout in rebuild() that receives it hands it to m_content,
    // which then owns it.
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(makeCompactNavButton(
        false, QStringLiteral("Previous year"), [this] { showYearsAfter(-1); }));
    auto *year = new QLabel(QString::number(m_currentMonth.year()));
    year->setObjectName(QStringLiteral("progressYear"));
    QFont font = kit::monoFont(12, 600);
    year->setFont(font);
    year->setContentsMargins(4, 0, 4, 0);
    row->addWidget(year);
    row->addWidget(
        makeCompactNavButton(true, QStringLiteral("Next year"), [this] { showYearsAfter(1); }));
    row->addSpacing(8);
    // The cast is unchecked, so m_grid must already be the new ProgressYearGrid; rebuild() assigns
    // it before calling this.
    const double cell = static_cast<ProgressYearGrid *>(m_grid)->geometry().layout.cell;
    // The swatches follow the grid's cells but stay between 6 and 14 pixels, though a cell may be
    // anything from 0 to 40. The stretch gives the legend the rest of the row, within which it
    // aligns itself to the right.
    row->addWidget(new ProgressLegend(std::clamp(cell, 6.0, 14.0)), 1);
    return footer;
}

void ProgressCalendarWidget::rebuild()
{
    // deleteLater() is needed because a click on a navigation button inside m_content can lead
    // here; deleting at once would destroy the button while its handler is still running.
    if (m_content)
        m_content->deleteLater();
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The scale top comes from all inputs, not just those of the month shown, so shades stay
    // comparable while paging through the same inputs.
    const ProgressGridData data{m_inputs,
                                progressScaleTop(m_inputs),
                                m_configuration.treatEmptyAsFailed,
                                m_configuration.startOnMonday,
                                m_configuration.showWeekDayLabels,
                                m_configuration.metric,
                                m_useImperialUnits};
    if (m_configuration.calendarType == CalendarType::Yearly) {
        m_grid = new ProgressYearGrid(m_currentMonth.year(), data);
        // The stretch of 1 gives the grid all the height that the footer does not use.
        column->addWidget(m_grid, 1);
        column->addSpacing(4);
        column->addWidget(yearFooter());
    } else {
        // The C locale keeps the month name English whatever the user's locale.
        column->addWidget(new CalendarNavHeader(
            QLocale::c().toString(m_currentMonth, QStringLiteral("MMMM yyyy")),
            {QStringLiteral("Previous month"), [this] { showMonthsAfter(-1); }},
            {QStringLiteral("Next month"), [this] { showMonthsAfter(1); }}));
        m_grid = new ProgressMonthGrid(m_currentMonth, data);
        column->addWidget(m_grid, 1);
    }
    // Added only once the content is complete, so the outer layout takes in a finished tree.
    m_layout->addWidget(m_content);
}

} // namespace tavrolo::calendars
