/*
 * Builds the dropdown's popover and keeps it in step with a MetricDropdownController, which
 * supplies the search text, rows, recent tiles and hovered description. Typing, key presses and
 * taps on recent tiles go to the controller; its stateChanged signal leads back to syncState(),
 * which refreshes the widgets and the height. The list comes from makeMetricRowsView() and is
 * wired to the controller there. The controller is held in a QPointer, and the handlers do nothing
 * once it is gone.
 */
#include "screens/common_components/metric_picker/metric_popover.h"

#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"
#include "screens/common_components/metric_picker/metric_picker_paint.h"
#include "screens/common_components/metric_picker/metric_rows_view.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/theme_service.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

// Longer lists scroll inside this height instead of making the popover taller.
constexpr int kPopoverMaxHeight = 400;

/// A compact recent tile: the metric's name in its domain colour, tinted when chosen.
QLabel *makeRecentTile(const TavroloQuerableMetric &metric, bool selected, QWidget *parent)
{
    auto *tile = new QLabel(metricDisplayText(metric.variable), parent);
    // Keeps a name that contains markup characters from being read as rich text.
    tile->setTextFormat(Qt::PlainText);
    tile->setFont(kit::ThemeService::current().app.text.bodySmall.font());
    tile->setFixedHeight(28);
    tile->setContentsMargins(8, 0, 8, 0);
    tile->setCursor(Qt::PointingHandCursor);
    const QColor background = selected ? primaryAt(0.4) : QColor(Qt::transparent);
    tile->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                            .arg(variableColor(metric.variable).name(QColor::HexArgb),
                                 background.name(QColor::HexArgb)));
    return tile;
}

} // namespace

// The controller must not be null here, as its texts are read at once. The width class is fixed
// for the life of the popover: it decides the size and whether a description panel exists.
MetricPopover::MetricPopover(MetricDropdownController *controller, bool wide, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_wide(wide)
{
    setObjectName(QStringLiteral("metricPopover"));
    setFixedWidth(wide ? 600 : 300);
    auto *row = new QHBoxLayout(this);
    // Keeps the children off the 1 px border that paintEvent() draws.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(4, 8, 4, 8);
    column->setSpacing(4);
    row->addLayout(column, 1);

    kit::TavroloDenseTextFieldOptions search;
    search.field.hint = controller->texts().searchHint;
    search.field.text = controller->searchText();
    search.field.autofocus = true;
    search.field.onChanged = [this](const QString &text) {
        if (m_controller)
            m_controller->setSearchText(text);
    };
    m_search = new kit::TavroloDenseTextField(search, this);
    // The filter sees key presses before the editor does, so the list can be steered while the
    // focus stays in the search field.
    m_search->editor()->installEventFilter(this);
    column->addWidget(m_search);

    m_recents = new QWidget(this);
    m_recentsLayout = new QVBoxLayout(m_recents);
    m_recentsLayout->setContentsMargins(0, 4, 0, 0);
    m_recentsLayout->setSpacing(0);
    m_recents->hide();
    column->addWidget(m_recents);

    m_body = new QStackedWidget(this);
    m_list = makeMetricRowsView(controller, m_body);
    m_body->addWidget(m_list);
    column->addWidget(m_body, 1);

    // The panel and the divider take their share of the 600 px and the list column gets the rest.
    // On a narrow window m_description stays null, which syncState() checks.
    if (wide) {
        row->addWidget(kit::makeFilledDivider(onSurfaceAt(0.1), Qt::Vertical, this));
        auto *panel = new QWidget(this);
        panel->setFixedWidth(200);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(16, 16, 16, 16);
        m_description = new QLabel(panel);
        m_description->setObjectName(QStringLiteral("metricDescription"));
        m_description->setWordWrap(true);
        m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_description->setFont(kit::ThemeService::current().app.text.bodySmall.font());
        panelLayout->addWidget(m_description);
        panelLayout->addStretch(1);
        row->addWidget(panel);
    }
    connect(controller, &MetricDropdownController::stateChanged, this, &MetricPopover::syncState);
    connect(controller,
            &MetricDropdownController::scrollToTopRequested,
            m_list,
            &QListView::scrollToTop);
    // The connections report later changes only, so the present state has to be fetched once by
    // hand.
    syncState();
}

void MetricPopover::syncState()
{
    if (!m_controller)
        return;
    // Comes before the height is worked out, because the size hint of the recent section is part
    // of the sum.
    rebuildRecents();
    const bool empty = m_controller->rows().empty();
    if (empty) {
        // The empty state is built anew each time, since its texts depend on the search. Deleting
        // the old one also takes it out of the stack; the first time the pointer is null and
        // nothing happens.
        delete m_empty;
        const EmptyStateTexts texts = m_controller->emptyState();
        m_empty = kit::makeTavroloEmptyState({.compact = true,
                                              .icon = kit::icons::search,
                                              .title = texts.title,
                                              .message = texts.message,
                                              .maxWidth = m_wide ? 420 : 300},
                                             m_body);
        m_empty->setObjectName(QStringLiteral("metricEmptyState"));
        m_body->addWidget(m_empty);
        m_body->setCurrentWidget(m_empty);
    } else {
        m_body->setCurrentWidget(m_list);
    }
    if (m_description)
        m_description->setText(m_controller->hoveredDescription());
    const int listHeight =
        empty ? 200 : static_cast<int>(m_controller->rows().size()) * kPickerRowHeight;
    // With 5 rows, a field of 40 px and a recent section asking for 4 px the sum is 40 + 4 + 200 +
    // 24 = 268. With 12 rows the list alone asks for 480, so the limit of 400 applies.
    setFixedHeight(
        std::min(kPopoverMaxHeight,
                 m_search->sizeHint().height() + m_recents->sizeHint().height() + listHeight + 24));
}

void MetricPopover::rebuildRecents()
{
    const std::vector<TavroloQuerableMetric> recents = m_controller->recentTiles();
    QStringList variables;
    for (const auto &metric : recents)
        variables << metric.variable;
    // The same variables in the same order keep their tiles, so most state changes do not rebuild
    // this section. With no recents at the start both lists are empty and the section stays
    // hidden.
    if (variables == m_shownRecents)
        return;
    m_shownRecents = variables;
    kit::deleteLayoutItems(m_recentsLayout);
    m_recents->setVisible(!recents.empty());
    if (recents.empty())
        return;
    auto *heading = new QLabel(QStringLiteral("Recent"), m_recents);
    const kit::TextStyle style = kit::ThemeService::current().app.text.labelSmall;
    heading->setFont(style.font());
    heading->setStyleSheet(
        QStringLiteral("color: %1;").arg(onSurfaceAt(0.6).name(QColor::HexArgb)));
    heading->setContentsMargins(8, 0, 0, 2);
    m_recentsLayout->addWidget(heading);
    for (const TavroloQuerableMetric &metric : recents) {
        QLabel *tile = makeRecentTile(metric, m_controller->isSelected(metric), m_recents);
        // A QLabel has no click signal, so taps are caught in eventFilter(). The property set
        // below tells it which metric the tile stands for.
        tile->installEventFilter(this);
        tile->setProperty("metricVariable", metric.variable);
        m_recentsLayout->addWidget(tile);
    }
    m_recentsLayout->addSpacing(4);
    m_recentsLayout->addWidget(kit::makeFilledDivider(onSurfaceAt(0.1), Qt::Horizontal, m_recents));
    m_recentsLayout->addSpacing(3);
}

bool MetricPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_controller)
        return false;
    // A result of true swallows the key; with false the editor handles it as ordinary input.
    if (watched == m_search->editor() && event->type() == QEvent::KeyPress)
        return m_controller->handleKey(static_cast<QKeyEvent *>(event)->key());
    const QVariant variable = watched->property("metricVariable");
    if (variable.isValid() && event->type() == QEvent::MouseButtonRelease) {
        // The tile carries only a variable name, so the metric is looked up among the present
        // recents. If it is no longer there, the event passes on unhandled.
        for (const TavroloQuerableMetric &metric : m_controller->recentTiles()) {
            if (metric.variable == variable.toString()) {
                m_controller->choose(metric);
                return true;
            }
        }
    }
    return false;
}

void MetricPopover::scrollListTo(int offset)
{
    // A scroll bar clamps values to its range. Before the layout has run the maximum may still be
    // 0, and an offset of 320 would end up as 0. With the list as context the timer is dropped if
    // the list is deleted first.
    QTimer::singleShot(
        50, m_list, [list = m_list, offset] { list->verticalScrollBar()->setValue(offset); });
}

void MetricPopover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const kit::AppTheme &app = kit::ThemeService::current().app;
    painter.setPen(QPen(onSurfaceAt(0.12), 1));
    painter.setBrush(app.scheme.surface);
    // The half pixel centres the 1 px pen inside the widget: at a width of 300 the right line runs
    // along 299.5 and covers 299 to 300, so nothing is clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void MetricPopover::hideEvent(QHideEvent *event)
{
    // Hands over the scroll offset in pixels while the list still holds it.
    if (m_controller)
        m_controller->popoverClosed(m_list->verticalScrollBar()->value());
    QWidget::hideEvent(event);
}

} // namespace tavrolo::metric_picker
