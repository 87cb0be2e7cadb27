/*
 * Supplies what a pane shows when it has nothing to draw, plus the muted text colour. Colours are
 * read from the current theme on each call. The message panel is returned without a parent, so the
 * caller has to place it in a layout or own it.
 */
#include "screens/home/dashboard_widget/performance_panels.h"

#include "screens/training/details_view/section_blocks.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

constexpr kit::Icon chartIcon{0xE1BC};

QColor disabledText()
{
    QColor color = kit::ThemeService::current().app.scheme.onSurface;
    color.setAlphaF(0.38F);
    return color;
}

} // namespace

QColor performanceSecondaryText()
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

QWidget *performanceLoadingBike()
{
    return training_details_view::loadingBike();
}

QWidget *performanceMessagePanel(const QString &message)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("performance-message"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    column->addStretch();
    const QColor colour = disabledText();
    column->addWidget(new kit::IconGlyph(chartIcon, colour, 40), 0, Qt::AlignHCenter);
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("performance-message-text"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    // HexArgb writes the colour as #AARRGGBB, which Qt style sheets accept, so the alpha of 0.38
    // survives. The default form of name() drops the alpha and would draw the text opaque.
    text->setStyleSheet(QStringLiteral("font-size: 12px; background: transparent; color: %1;")
                            .arg(colour.name(QColor::HexArgb)));
    column->addWidget(text);
    column->addStretch();
    return panel;
}

} // namespace tavrolo::home
