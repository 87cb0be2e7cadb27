/*
 * Paints the title over the page background with the theme read at each paint, so a theme change
 * needs only an update().
 */
#include "navigation/placeholder_page.h"

#include "ui_kit/kit/text_block.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>

namespace tavrolo::navigation {

PlaceholderPage::PlaceholderPage(QString title, QWidget *parent)
    : QWidget(parent)
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("placeholderPage"));
    setAccessibleName(m_title);
    if (const auto theme = kit::ThemeService::registered())
        connect(theme.get(), &kit::ThemeService::themeChanged, this, qOverload<>(&QWidget::update));
}

void PlaceholderPage::paintEvent(QPaintEvent *)
{
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    QPainter painter(this);
    painter.fillRect(rect(), tokens.app.pageBackground);
    const kit::TextStyle style =
        tokens.app.text.titleLarge.withColor(tokens.app.scheme.onSurfaceVariant);
    kit::TextBlock text(m_title, style, {.maxLines = 2, .alignment = Qt::AlignHCenter});
    // Leaves 16 px free on each side, hence the 32 here and the x of 16 below; max() keeps the
    // width from going negative in a very narrow page.
    const QSizeF size = text.layout(std::max(0, width() - 32));
    text.paint(painter, QPointF(16, (height() - size.height()) / 2.0));
}

} // namespace tavrolo::navigation
