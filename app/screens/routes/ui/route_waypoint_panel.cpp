/*
 * Shows the route editor's waypoints and turns clicks on rows and header buttons into calls on the
 * RouteEditorController. The controller holds the waypoints, the selection and the saving flag;
 * panel and list both keep a reference to it, so it must outlive them. Nothing here listens for
 * changes: whoever changes the controller has to call the panel's sync(), which sets the buttons,
 * swaps the empty label for the rows and passes on to the list's own sync(). Painting then reads
 * the controller afresh, so the list holds no copy that could go stale.
 */
#include "screens/routes/ui/route_waypoint_panel.h"

#include "screens/routes/ui/route_editor_controller.h"
#include "screens/routes/ui/route_editor_view_model.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace tavrolo::routes {

namespace {

const QColor rowOrange = QColor::fromRgba(0xFFF97316);

constexpr int rowHeight = 30;
constexpr int rowGap = 4;

/// The waypoint rows, painted only where they are in view so that an imported track of
/// thousands of points stays quick: number in a 28-px column, then the position cut with an
/// ellipsis; the selected row tinted orange.
class WaypointList final : public QWidget
{
public:
    explicit WaypointList(RouteEditorController &editor)
        : m_editor(editor)
    {
        setObjectName(QStringLiteral("waypointList"));
        setCursor(Qt::PointingHandCursor);
    }

    // The fixed height is what the scroll area scrolls over. The last row has no gap below it, so
    // 3 rows take 3 * 34 - 4 = 98 px; an empty list is handled apart because the formula would
    // give -4.
    void sync()
    {
        const int count = static_cast<int>(m_editor.waypoints().size());
        setFixedHeight(count == 0 ? 0 : count * (rowHeight + rowGap) - rowGap);
        update();
    }

    /// The row under a point of the list; none between rows or past the last.
    [[nodiscard]] std::optional<int> rowAt(QPoint point) const
    {
        // Rows repeat every 34 px, of which the last 4 are gap: y = 70 gives index 2 with
        // remainder 2, so row 2, while y = 31 gives remainder 31 and no row. Integer division
        // rounds towards zero, so y = -5 would also give index 0; the sign test rules that out.
        const int index = point.y() / (rowHeight + rowGap);
        const bool inRow = point.y() >= 0 && point.y() % (rowHeight + rowGap) < rowHeight;
        if (!inRow || index >= static_cast<int>(m_editor.waypoints().size()))
            return std::nullopt;
        return index;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const auto &waypoints = m_editor.waypoints();
        const std::optional<int> selected = m_editor.current().selectedIndex;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = kit::ThemeService::current().app.scheme.onSurface;
        QFont bold = font();
        bold.setBold(true);
        // Limits the loop to the exposed rows: a rectangle from y = 100 to 200 paints rows 2 to 5.
        // Without waypoints, last is -1 and the loop does not run.
        const int first = std::max(event->rect().top() / (rowHeight + rowGap), 0);
        const int last = std::min(event->rect().bottom() / (rowHeight + rowGap),
                                  static_cast<int>(waypoints.size()) - 1);
        for (int i = first; i <= last; ++i) {
            const QRectF row(0, i * (rowHeight + rowGap), width(), rowHeight);
            // An empty selection equals no index, so no row is tinted then.
            if (selected == i) {
                QColor tint = rowOrange;
                tint.setAlphaF(0.14F);
                painter.setBrush(tint);
                painter.setPen(QPen(rowOrange, 1));
                // The half-pixel inset centres the 1-px outline on whole pixels and keeps it
                // inside the row.
                painter.drawRoundedRect(row.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            }
            painter.setPen(text);
            painter.setFont(bold);
            painter.drawText(row.adjusted(8, 0, 0, 0), Qt::AlignVCenter, QString::number(i + 1));
            // Back to the widget's own font before the position is drawn, since fontMetrics()
            // measures that font and the cut would not fit bold text.
            painter.setFont(font());
            // The position starts after the 8-px margin and the 28-px number column and ends 8 px
            // before the edge; a list 300 px wide leaves it 256 px.
            const QRectF position = row.adjusted(36, 0, -8, 0);
            painter.drawText(position,
                             Qt::AlignVCenter,
                             fontMetrics().elidedText(
                                 waypointPositionText(waypoints[static_cast<std::size_t>(i)]),
                                 Qt::ElideRight,
                                 static_cast<int>(position.width())));
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The row under the release point counts; a release in a gap selects nothing and leaves
        // the selection as it is.
        if (const auto row = rowAt(event->position().toPoint()))
            m_editor.selectPoint(*row);
    }

private:
    RouteEditorController &m_editor;
};

kit::TavroloIconButton *
headerButton(const char *name, kit::Icon icon, const QString &tooltip, std::function<void()> act)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(act), .tooltip = tooltip, .semanticLabel = tooltip});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The child widgets are created without a parent; the layouts and setWidget() below put them under
// this panel, which then deletes them. The button callbacks capture the controller, not the panel.
RouteWaypointPanel::RouteWaypointPanel(RouteEditorController &editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
    , m_earlier(headerButton("moveEarlier",
                             kit::icons::chevronUp,
                             QStringLiteral("Move selected earlier"),
                             [&editor] { editor.moveSelectedPointEarlier(); }))
    , m_later(headerButton("moveLater",
                           kit::icons::chevronDown,
                           QStringLiteral("Move selected later"),
                           [&editor] { editor.moveSelectedPointLater(); }))
    , m_delete(headerButton("deleteWaypoint",
                            kit::icons::trash,
                            QStringLiteral("Delete selected waypoint"),
                            [&editor] { editor.deleteSelectedPoint(); }))
    , m_empty(new QLabel(QStringLiteral("No waypoints yet")))
    , m_scroll(new QScrollArea)
    , m_list(new WaypointList(editor))
{
    setObjectName(QStringLiteral("waypointPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("WAYPOINTS"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title);
    header->addStretch();
    header->addWidget(m_earlier);
    header->addWidget(m_later);
    header->addWidget(m_delete);
    layout->addLayout(header);
    auto *hint = new QLabel(QStringLiteral(
        "Tap the map to add waypoints, tap near the line to insert one, and drag a marker to "
        "move it."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_empty->setObjectName(QStringLiteral("noWaypoints"));
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);
    m_scroll->setWidget(m_list);
    // The list follows the viewport's width, while its fixed height stays and makes it scroll
    // vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Must come after setWidget(), which switches the list's background fill on; with it the
    // panel's tint would be covered.
    m_list->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    sync();
}

void RouteWaypointPanel::sync()
{
    const RouteEditorState &state = m_editor.current();
    const bool idle = !state.isSaving;
    const int count = static_cast<int>(state.waypoints.size());
    const std::optional<int> selected = state.selectedIndex;
    // The first row cannot move up nor the last one down: of 4 waypoints, index 0 allows only
    // "later" and index 3 only "earlier". The test of selected comes before it is dereferenced,
    // and a running save disables all three buttons.
    m_earlier->setEnabled(idle && selected && *selected >= 1);
    m_later->setEnabled(idle && selected && *selected < count - 1);
    m_delete->setEnabled(idle && selected.has_value());
    m_empty->setVisible(count == 0);
    m_scroll->setVisible(count > 0);
    // The cast holds because the constructor stores a WaypointList here; the header can only name
    // QWidget, as the type is local to this source file.
    static_cast<WaypointList *>(m_list)->sync();
}

void RouteWaypointPanel::paintEvent(QPaintEvent *)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = scheme.onSurface;
    tint.setAlphaF(0.03F);
    QColor border = scheme.outlineVariant;
    painter.setBrush(tint);
    painter.setPen(QPen(border, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace tavrolo::routes
