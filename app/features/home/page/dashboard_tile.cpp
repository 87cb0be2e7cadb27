/*
 * Provides two dashboard tiles: one that follows the controller's latest version of a widget, and
 * one that reports a missing widget. The first looks its widget up by id when built and again at
 * each change of the selected dashboard, then passes the result to an inner tile.
 */
#include "features/home/page/dashboard_tile.h"

#include "features/home/dashboard_widget/tavrolo_widget_widget.h"
#include "features/home/home_page_controller.h"
#include "tavrolo_ui_library/kit/theme_accessors.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrolo::home {

CurrentCopyTile::CurrentCopyTile(HomePageController &controller,
                                 const widget_spec::TavroloWidgetSpecV2 &widget,
                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_widgetId(widget.id())
{
    const auto current = controller.currentDashboardWidgets();
    const auto found = std::find_if(
        current.begin(), current.end(), [&widget](const auto &w) { return w.id() == widget.id(); });
    // The passed widget is used only when the dashboard has none with its id. The inner tile must
    // exist before the connection below, since follow uses it unchecked.
    m_tile = new TavroloWidgetWidget(
        found != current.end() ? *found : widget, false, std::nullopt, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tile);
    connect(&controller.selectedDashboard,
            &runtime::RxNotifier::changed,
            this,
            &CurrentCopyTile::follow);
}

// If the widget has left the dashboard, the tile keeps showing the last version it was given.
void CurrentCopyTile::follow()
{
    if (!m_controller)
        return;
    for (const auto &widget : m_controller->currentDashboardWidgets()) {
        if (widget.id() == m_widgetId) {
            m_tile->setInputs(widget, false, std::nullopt);
            return;
        }
    }
}

MissingDashboardWidget::MissingDashboardWidget(const QString &widgetId, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardWidgetNotFound"));
    auto *text = new QLabel(QStringLiteral("Widget not found: ") + widgetId, this);
    // Plain text keeps an id that contains markup characters from being rendered as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, kit::getRed(kit::ThemeService::current().brightness()));
    text->setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(text);
}

void MissingDashboardWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kit::getRed(kit::ThemeService::current().brightness()), 1));
    // A 1 px pen is centred on its path, so the half-pixel inset keeps the border inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace tavrolo::home
