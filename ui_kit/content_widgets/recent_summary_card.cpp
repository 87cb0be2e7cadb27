/*
 * Paints a card for one recent item and decides which of its parts fit the space.
 * layoutRecentSummary alone makes that decision from width, height, source and stat count;
 * painting, the size hint and summaryLayout all ask it, so they agree on the rules. Each paint
 * asks again at the current size and then places the header, the primary block and the stats. The
 * card owns the inputs, and the content inside only refers to them.
 */
#include "ui_kit/content_widgets/recent_summary_card.h"

#include "ui_kit/content_widgets/internal/tabular_text.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavrolo::content_widgets {

namespace {

constexpr double sourceFromWidth = 300;
// Compared with >=, as the other limits are: content 119 high shows header and value alone, 120 to
// 169 adds the stats, and from 170 the label joins them.
constexpr double primaryLabelFromHeight = 170;
constexpr double statsFromHeight = 120;
constexpr double statCellWidth = 72;
constexpr double headerHeight = 24;
constexpr double iconSize = 18;
constexpr double partGap = 8;
constexpr double primaryValueSize = 32;
constexpr double primaryValueHeight = 40;
constexpr double primaryLabelHeight = 16;
constexpr double statValueHeight = 24;
constexpr double statLabelHeight = 16;
constexpr double statsHeight = statValueHeight + statLabelHeight;
constexpr double blockGap = 16;

/// The painted inside of the card.
class SummaryContent final : public QWidget
{
public:
    explicit SummaryContent(const RecentSummaryCardInputs &inputs)
        : m_inputs(inputs)
    {
        setObjectName(QStringLiteral("recentSummaryContent"));
        if (m_inputs.onTap)
            setCursor(Qt::PointingHandCursor);
    }

    [[nodiscard]] RecentSummaryLayout summary() const
    {
        return layoutRecentSummary(width(),
                                   height(),
                                   m_inputs.source.has_value(),
                                   static_cast<int>(m_inputs.stats.size()));
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // With no height given every height limit passes, so the hint counts the label and, when
        // there are stats, their row: 24 + 16 + 40 + 16 + 16 + 40 = 152, or 96 without stats. The
        // source adds nothing, as it shares the header row.
        const auto natural = layoutRecentSummary(320,
                                                 std::nullopt,
                                                 m_inputs.source.has_value(),
                                                 static_cast<int>(m_inputs.stats.size()));
        const double height = headerHeight + blockGap + primaryValueHeight
                              + (natural.showPrimaryLabel ? primaryLabelHeight : 0)
                              + (natural.statCells > 0 ? blockGap + statsHeight : 0);
        return {320, static_cast<int>(std::ceil(height))};
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press dragged off the content before the release is no tap.
        if (m_inputs.onTap && event->button() == Qt::LeftButton && rect().contains(event->pos()))
            m_inputs.onTap();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const RecentSummaryLayout layout = summary();
        paintHeader(painter, layout);
        const double statsTop = height() - (layout.statCells > 0 ? statsHeight : 0.0);
        const double blockHeight =
            primaryValueHeight + (layout.showPrimaryLabel ? primaryLabelHeight : 0.0);
        // Centres the value and its label between the header and the stats. At height 200 with
        // both shown, statsTop is 160 and the block 56, so top is 24 + (160 - 24 - 56) / 2 = 64.
        // In too little space the clamp keeps the block from sliding up over the header.
        const double top =
            headerHeight + std::max(0.0, (statsTop - headerHeight - blockHeight) / 2);
        paintPrimary(painter, layout, top);
        if (layout.statCells > 0)
            paintStats(painter, layout, statsTop);
    }

private:
    void paintHeader(QPainter &painter, const RecentSummaryLayout &layout) const
    {
        const kit::AppTheme &theme = kit::ThemeService::current().app;
        const QRectF row(0, 0, width(), headerHeight);
        painter.setFont(kit::iconFont(static_cast<int>(iconSize)));
        painter.setPen(theme.scheme.primary);
        painter.drawText(
            QRectF(0, 0, iconSize, headerHeight), Qt::AlignCenter, m_inputs.icon.text());
        const QFont small = theme.text.bodySmall.font();
        const QFont dateFont = theme.text.bodyMedium.font();
        // The free right edge, moved left by each part drawn: source, then date, then the title
        // takes the rest. With a width of 300, a source of 100 and a date of 80 it goes 300, 192,
        // 104, which leaves the title 78.
        double right = row.right();
        if (layout.showSource && m_inputs.source) {
            const double sourceWidth =
                std::min(QFontMetricsF(small).horizontalAdvance(*m_inputs.source), width() / 3.0);
            paintElided(painter,
                        small,
                        theme.scheme.onSurfaceVariant,
                        QRectF(right - sourceWidth, 0, sourceWidth, headerHeight),
                        Qt::AlignRight,
                        *m_inputs.source);
            right -= sourceWidth + partGap;
        }
        const double dateWidth = QFontMetricsF(dateFont).horizontalAdvance(m_inputs.subtitle);
        paintElided(painter,
                    dateFont,
                    theme.scheme.onSurfaceVariant,
                    QRectF(right - dateWidth, 0, dateWidth, headerHeight),
                    Qt::AlignRight,
                    m_inputs.subtitle);
        right -= dateWidth + partGap;
        const double titleLeft = iconSize + partGap;
        // The date keeps its natural width, so the title is the part that shrinks, down to an
        // empty rectangle rather than a negative one.
        paintElided(painter,
                    theme.text.titleSmall.font(),
                    theme.scheme.onSurface,
                    QRectF(titleLeft, 0, std::max(0.0, right - titleLeft), headerHeight),
                    Qt::AlignLeft,
                    m_inputs.title);
    }

    void paintPrimary(QPainter &painter, const RecentSummaryLayout &layout, double top) const
    {
        const kit::AppTheme &theme = kit::ThemeService::current().app;
        const QFont font = fittedFont(
            sizedFont(primaryValueSize, 700), m_inputs.primaryValue, width(), primaryValueHeight);
        const QFontMetricsF metrics(font);
        paintTabular(
            painter,
            font,
            theme.scheme.onSurface,
            QPointF(0, top + (primaryValueHeight - metrics.height()) / 2 + metrics.ascent()),
            m_inputs.primaryValue);
        if (layout.showPrimaryLabel) {
            paintElided(painter,
                        theme.text.bodySmall.font(),
                        theme.scheme.onSurfaceVariant,
                        QRectF(0, top + primaryValueHeight, width(), primaryLabelHeight),
                        Qt::AlignLeft,
                        m_inputs.primaryLabel);
        }
    }

    void paintStats(QPainter &painter, const RecentSummaryLayout &layout, double top) const
    {
        const kit::AppTheme &theme = kit::ThemeService::current().app;
        // paintEvent calls this only with at least one cell, so the divisor isn't zero. The cells
        // share the whole width: 320 with 4 cells gives 80 each.
        const double cell = static_cast<double>(width()) / layout.statCells;
        for (int i = 0; i < layout.statCells; ++i) {
            const RecentSummaryStat &stat = m_inputs.stats[static_cast<std::size_t>(i)];
            const double left = i * cell;
            const QFont font =
                fittedFont(sizedFont(18, 700), stat.value, cell - 4, statValueHeight);
            paintTabular(painter,
                         font,
                         theme.scheme.onSurface,
                         QPointF(left, top + QFontMetricsF(font).ascent()),
                         stat.value);
            const QString label = stat.average
                                      ? stat.label + QStringLiteral(" \u00B7 avg ") + *stat.average
                                      : stat.label;
            paintElided(painter,
                        theme.text.bodySmall.font(),
                        theme.scheme.onSurfaceVariant,
                        QRectF(left, top + statValueHeight, cell - 4, statLabelHeight),
                        Qt::AlignLeft,
                        label);
        }
    }

    // Bound to the card's member, not a copy: the object passed to the constructor has to outlive
    // this widget's use of it.
    const RecentSummaryCardInputs &m_inputs;
};

} // namespace

RecentSummaryLayout
layoutRecentSummary(double width, std::optional<double> height, bool hasSource, int statCount)
{
    const double h = height.value_or(std::numeric_limits<double>::infinity());
    RecentSummaryLayout layout;
    layout.showSource = hasSource && width >= sourceFromWidth;
    layout.showPrimaryLabel = h >= primaryLabelFromHeight;
    if (statCount > 0 && h >= statsFromHeight) {
        // Width 320 fits floor(4.44) = 4 cells, so 6 stats show 4 and 2 stats show 2. A width of
        // 50 would fit none and is raised to one cell.
        const int fitting = std::max(1, static_cast<int>(std::floor(width / statCellWidth)));
        layout.statCells = std::min(statCount, fitting);
    }
    return layout;
}

// m_inputs is declared before m_content, so it is filled before the content binds to it. The
// content has to get the member, since the parameter has been moved from.
RecentSummaryCard::RecentSummaryCard(RecentSummaryCardInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_content(new SummaryContent(m_inputs))
{
    setObjectName(QStringLiteral("recentSummaryCard"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new kit::TavroloCard(m_content, {.padding = innerSpacing}));
}

RecentSummaryLayout RecentSummaryCard::summaryLayout() const
{
    // The constructor stores nothing but a SummaryContent in m_content, so the cast holds.
    return static_cast<const SummaryContent *>(m_content)->summary();
}

} // namespace tavrolo::content_widgets
