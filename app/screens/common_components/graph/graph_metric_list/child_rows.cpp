/*
 * Draws the frame around a composite series' child rows: a header with a text and an add button,
 * and a column that indents the rows beside a guide line. Both use kGuideX, so the header's rule
 * starts where the line runs. The column keeps the row pointers it was last given and reads their
 * geometry when it paints.
 */
#include "screens/common_components/graph/graph_metric_list/child_rows.h"

#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

constexpr int kGuideX = 12;
constexpr int kIndent = 28;

QWidget *makeRule(QWidget *parent)
{
    auto *rule = new QWidget(parent);
    rule->setFixedSize(16, 1);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().app.scheme.outlineVariant);
    rule->setPalette(palette);
    return rule;
}

} // namespace

ChildRowsHeader::ChildRowsHeader(std::function<void()> onAdd, QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kGuideX, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(makeRule(this), 0, Qt::AlignVCenter);
    const auto &text = kit::ThemeService::current().app.text;
    m_label = kit::makeStyledLabel({}, text.labelMedium.withWeight(600), this, true);
    m_label->setObjectName(QStringLiteral("childMetricsHeader"));
    row->addWidget(m_label);
    // One button per tooltip: the kit's icon button keeps the tooltip it was made with.
    m_addChild = new kit::TavroloIconButton(
        kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed = onAdd, .tooltip = QStringLiteral("Add child metric")},
        this);
    m_addRange = new kit::TavroloIconButton(
        kit::icons::plus,
        kit::IconButtonFrame::Borderless,
        {.onPressed = onAdd, .tooltip = QStringLiteral("Add range metric")},
        this);
    m_addChild->setObjectName(QStringLiteral("addChildMetric"));
    m_addRange->setObjectName(QStringLiteral("addRangeMetric"));
    row->addWidget(m_addChild);
    row->addWidget(m_addRange);
    row->addStretch(1);
}

QString ChildRowsHeader::text() const
{
    return m_label->text();
}

bool ChildRowsHeader::showsAddButton() const
{
    // isHidden reports the flag that sync sets, whereas isVisible would stay false until the
    // window is on screen.
    return !m_addChild->isHidden() || !m_addRange->isHidden();
}

void ChildRowsHeader::sync(const QString &text, const QString &addTooltip, bool canAdd)
{
    m_label->setText(text);
    // The tooltip text picks the button: the range button's own tooltip shows that one, and any
    // other text shows the child button.
    const bool range = addTooltip == m_addRange->toolTip();
    m_addChild->setVisible(canAdd && !range);
    m_addRange->setVisible(canAdd && range);
}

ChildRowsColumn::ChildRowsColumn(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(kIndent, 0, 0, 0);
    m_layout->setSpacing(8);
}

// The pointers are not owned. A row has to leave the list before its owner deletes it, because
// paintEvent and the next call still read the stored ones.
void ChildRowsColumn::setRows(const std::vector<QWidget *> &rows)
{
    if (rows == m_rows)
        return;
    // Taking out every old row first lets a row that is in both lists move to its new place. A row
    // that drops out is neither deleted nor hidden here.
    for (QWidget *row : m_rows)
        m_layout->removeWidget(row);
    for (QWidget *row : rows)
        m_layout->addWidget(row);
    m_rows = rows;
    update();
}

void ChildRowsColumn::paintEvent(QPaintEvent * /*event*/)
{
    if (m_rows.empty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(kit::ThemeService::current().app.scheme.outlineVariant, 1.0));
    // The guide stops at the last row's tick: a row whose top is 50 ends it at 72, however tall
    // the row is.
    const int lastTick = m_rows.back()->geometry().top() + 22;
    painter.drawLine(QPointF(kGuideX + 0.5, 0), QPointF(kGuideX + 0.5, lastTick));
    for (const QWidget *row : m_rows) {
        // The half pixel centres the 1-pixel pen on a pixel row and keeps the tick sharp. Ticks
        // run from x 12 to 24, 4 short of the rows.
        const double y = row->geometry().top() + 22.5;
        painter.drawLine(QPointF(kGuideX, y), QPointF(kIndent - 4, y));
    }
}

} // namespace tavrolo::graph
