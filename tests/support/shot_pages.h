#pragma once

// The pieces the screenshot tests lay their pages out of: the theme's page background, bold
// captions over the samples, and shots put side by side in a row.
#include "ui_kit/kit/theme_service.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace tavrolo::testing {

/// Fills the widget with the current theme's page background, as a page behind a shot shows.
inline void fillWithPageBackground(QWidget &page)
{
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, kit::ThemeService::current().app.pageBackground);
    page.setPalette(palette);
}

/// A bold label in the current theme's text colour, naming the sample below it.
inline QLabel *boldCaption(const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
    label->setPalette(palette);
    return label;
}

/// The shots in a row, left to right and top-aligned, 16 px of grey between them.
inline QImage shotsInARow(const std::vector<QImage> &shots)
{
    constexpr int gap = 16;
    int width = 0;
    int height = 0;
    for (const QImage &shot : shots) {
        width += shot.width() + gap;
        height = std::max(height, shot.height());
    }
    QImage sheet(std::max(width - gap, 0), height, QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage &shot : shots) {
        painter.drawImage(x, 0, shot);
        x += shot.width() + gap;
    }
    return sheet;
}

} // namespace tavrolo::testing
