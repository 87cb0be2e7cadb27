/*
 * Shows minimum, average and maximum per series below a chart, and shares the height between the
 * two. Series data enters through the frame's setSeriesData(), which passes it to the table; the
 * table derives its rows, then throws its grid away and builds it again, so a cell pointer does
 * not survive a change of data or of the expanded state. The frame has no layout: place() sets the
 * geometry by hand and leaves a gap in which paintEvent() draws the divider. Both read
 * m_showStatistics, so it has to be set before either runs.
 */
#include "screens/common_components/graph/mobile_graph_stats_table.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

namespace tavrolo::graph {

namespace {

constexpr int rowGap = 5;
constexpr int swatchGap = 6;
constexpr double dividerHeight = 16.0;
constexpr double dividerIndent = 4.0;
using l10n::L10n;

QStringList statsHeaders()
{
    return {L10n::pick(u"Series", u"Sarja"),
            L10n::pick(u"Min", u"Min"),
            L10n::pick(u"Avg", u"Ka."),
            L10n::pick(u"Max", u"Maks")};
}

kit::TextStyle cellStyle(bool header)
{
    const QColor onSurface = kit::ThemeService::current().app.scheme.onSurface;
    kit::TextStyle style;
    style.pixelSize = header ? 10 : 11;
    style.lineHeight = header ? 1.2 : 1.3;
    QColor color = onSurface;
    if (header)
        color.setAlphaF(0.62f);
    style.color = color;
    return style;
}

QLabel *cell(const QString &text, bool header, Qt::Alignment alignment)
{
    auto *label = new QLabel;
    const kit::TextStyle style = cellStyle(header);
    const QFont font = style.font();
    label->setFont(font);
    // A table kept under a chart outlives a theme change: its texts take the new theme's colour.
    kit::followThemeTextColor(label, [header](const kit::ThemeTokens &now) {
        QColor color = now.app.scheme.onSurface;
        if (header)
            color.setAlphaF(0.62f);
        return color;
    });
    // Series names are shown literally, so a name that contains markup is not rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The cut is made once, at 400 pixels in the label's own font, and does not follow the
    // column's width.
    label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, 400));
    label->setMinimumWidth(0);
    // An ignored width hint keeps a long name from widening its column, so the grid divides the
    // width by the stretch factors set in the table's constructor.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

/// The series' mark in its colour, shaped by its graph type.
class StatsSwatchView final : public QWidget
{
public:
    StatsSwatchView(StatsSwatch kind, QColor color)
        : m_kind(kind)
        , m_color(color)
    {
        // The size is the same for all kinds, so names line up: 16 pixels of swatch plus the gap
        // of 6 start the text at 22, even after a square or circle that fills just the left 8.
        setFixedSize(16, 8);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor color = m_color;
        switch (m_kind) {
        case StatsSwatch::Square:
            painter.fillRect(QRectF(0, 0, 8, 8), color);
            break;
        case StatsSwatch::Circle:
            painter.setBrush(color);
            painter.drawEllipse(QRectF(0, 0, 8, 8));
            break;
        case StatsSwatch::Band:
            color.setAlphaF(0.55f);
            painter.fillRect(QRectF(0, 1, 16, 6), color);
            break;
        // Two pixels from y = 3 leave 3 above and 3 below, which centres the line in the height of
        // 8; the band does the same with 1, 6 and 1.
        case StatsSwatch::Line:
            painter.fillRect(QRectF(0, 3, 16, 2), color);
            break;
        }
    }

private:
    StatsSwatch m_kind;
    QColor m_color;
};

} // namespace

MobileGraphStatsTable::MobileGraphStatsTable(QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("graphStatsTable"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(4);
    m_grid->setVerticalSpacing(0);
    // The name column gets two fifths of the width. At 300 pixels the three gaps of 4 leave 288,
    // so about 115 go to the name and 58 to each number.
    for (int column = 0; column < 4; ++column)
        m_grid->setColumnStretch(column, column == 0 ? 2 : 1);
}

void MobileGraphStatsTable::setSeriesData(
    std::vector<chart_core::TavroloVariableWithData> seriesData)
{
    m_rows = buildGraphStatsRows(seriesData);
    rebuild();
}

void MobileGraphStatsTable::setExpanded(bool expanded)
{
    // Setting the state it already has must not recreate the widgets.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    rebuild();
}

std::vector<std::array<QString, 4>> MobileGraphStatsTable::shownTexts() const
{
    std::vector<std::array<QString, 4>> texts;
    const std::size_t shown =
        m_expanded ? m_rows.size() : std::min<std::size_t>(m_rows.size(), collapsedStatsRows);
    for (std::size_t i = 0; i < shown; ++i) {
        // Entry i describes m_rows[i]; rebuild() relies on this shared index to pair a text with
        // its swatch.
        const auto stats = formattedGraphStats(m_rows[i]);
        texts.push_back(
            {statsDisplayName(m_rows[i].series.variable), stats[0], stats[1], stats[2]});
    }
    return texts;
}

QString MobileGraphStatsTable::toggleText() const
{
    if (m_rows.size() <= static_cast<std::size_t>(collapsedStatsRows))
        return {};
    return m_expanded ? L10n::pick(u"Show fewer series", u"Näytä vähemmän sarjoja")
                      : L10n::pick(u"Show more series", u"Näytä lisää sarjoja");
}

// Puts the first widget in column 0 and the three values in columns 1 to 3. Vertical spacing in
// the grid is 0, so these margins are the whole gap: the header has 0 above and 5 below, a data
// row 5 on both sides, which makes 10 between any two neighbouring rows.
void MobileGraphStatsTable::addRow(int at,
                                   QWidget *first,
                                   const std::array<QString, 3> &texts,
                                   bool header)
{
    const int margin = header ? 0 : rowGap;
    first->setContentsMargins(0, margin, 0, header ? rowGap : margin);
    m_grid->addWidget(first, at, 0);
    for (int i = 0; i < 3; ++i) {
        QLabel *value = cell(texts[static_cast<std::size_t>(i)], header, Qt::AlignRight);
        value->setContentsMargins(0, margin, 0, header ? rowGap : margin);
        m_grid->addWidget(value, at, i + 1);
    }
}

void MobileGraphStatsTable::rebuild()
{
    // A click on the toggle arrives here through setExpanded(), so the pressed button is among the
    // items removed while its own callback is still running. m_toggle points into the same grid
    // and is cleared with it.
    kit::deleteLayoutItems(m_grid);
    m_toggle = nullptr;
    // Without rows the header is left out too, and the grid stays empty.
    if (m_rows.empty())
        return;
    const QStringList headers = statsHeaders();
    // The header takes grid row 0, which shifts data row i to i + 1. With two rows shown they sit
    // at 1 and 2, and the toggle at 3.
    addRow(0, cell(headers[0], true, Qt::AlignLeft), {headers[1], headers[2], headers[3]}, true);
    const auto texts = shownTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto *name = new QWidget;
        auto *line = new QHBoxLayout(name);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(swatchGap);
        const auto &variable = m_rows[i].series.variable;
        line->addWidget(new StatsSwatchView(statsSwatchFor(m_rows[i].graphType),
                                            QColor::fromRgba(variable.color.argb)));
        line->addWidget(cell(texts[i][0], false, Qt::AlignLeft), 1);
        addRow(static_cast<int>(i) + 1, name, {texts[i][1], texts[i][2], texts[i][3]}, false);
    }
    if (const QString toggle = toggleText(); !toggle.isEmpty()) {
        auto *button =
            new kit::TavroloTextButton(toggle, {.onPressed = [this] { setExpanded(!m_expanded); }});
        button->setObjectName(QStringLiteral("statsToggle"));
        m_toggle = button;
        m_grid->addWidget(button, static_cast<int>(texts.size()) + 1, 0, 1, 4, Qt::AlignLeft);
    }
}

MobileGraphStatsFrame::MobileGraphStatsFrame(QWidget *chart, QWidget *parent)
    : QWidget(parent)
    , m_chart(chart)
    , m_scroll(new QScrollArea(this))
    , m_table(new MobileGraphStatsTable)
{
    setObjectName(QStringLiteral("graphStatsFrame"));
    m_chart->setParent(this);
    m_scroll->setObjectName(QStringLiteral("graphStatsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The table follows the viewport's width, which lets its columns shrink instead of needing a
    // horizontal scroll bar.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_table);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns this property on for the widget it takes over.
    m_table->setAutoFillBackground(false);
    m_scroll->hide();
}

// Returns the scroll area around the table, not the table itself, which table() gives.
QWidget &MobileGraphStatsFrame::tableView() const
{
    return *m_scroll;
}

void MobileGraphStatsFrame::setSeriesData(
    std::vector<chart_core::TavroloVariableWithData> seriesData, bool showStatistics)
{
    m_showStatistics = showStatistics;
    // The table is filled even when statistics are hidden, so table() reflects the latest series
    // either way.
    m_table->setSeriesData(std::move(seriesData));
    m_scroll->setVisible(showStatistics);
    // Showing or hiding the table does not resize the frame, so no resize event would lay the
    // children out again.
    place();
    update();
}

QSize MobileGraphStatsFrame::sizeHint() const
{
    return {m_chart->sizeHint().width(), static_cast<int>(statsFrameHeights(std::nullopt).total)};
}

void MobileGraphStatsFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MobileGraphStatsFrame::place()
{
    if (!m_showStatistics) {
        m_chart->setGeometry(rect());
        return;
    }
    const StatsFrameHeights heights = statsFrameHeights(height());
    // A short table takes its own height and leaves the rest to the chart. In a frame 400 high
    // with a table hint of 90, below the maximum, the chart gets 400 - 90 - 16 = 294 and the table
    // starts at 310.
    const int tableHeight =
        static_cast<int>(std::min(heights.tableMax, double(m_table->sizeHint().height())));
    // A frame lower than the table and divider together gives a chart of height 0 rather than a
    // negative one.
    const int chartHeight = std::max(0, height() - tableHeight - static_cast<int>(dividerHeight));
    m_chart->setGeometry(0, 0, width(), chartHeight);
    m_scroll->setGeometry(0, height() - tableHeight, width(), tableHeight);
}

void MobileGraphStatsFrame::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_showStatistics)
        return;
    QColor color = kit::ThemeService::current().app.scheme.onSurface;
    color.setAlphaF(0.12f);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a chart 294 high
    // this gives 294 + 8 = 302, midway between the chart and a table at 310.
    const double y = m_chart->geometry().bottom() + 1 + dividerHeight / 2.0;
    QPainter painter(this);
    painter.fillRect(QRectF(dividerIndent, y - 0.5, width() - 2 * dividerIndent, 1.0), color);
}

} // namespace tavrolo::graph
