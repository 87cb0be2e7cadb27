#pragma once

#include "ui_kit/kit/tap_area.h"

#include <QColor>

#include <functional>

class QLabel;
class QScrollArea;

namespace tavrolo::kit {
struct ThemeTokens;
}

namespace tavrolo::tags_ui::internal {

/// A rounded box with an optional fill and border that runs `onTap` on a left click.
class TapFrame final : public kit::TapArea
{
    Q_OBJECT

public:
    TapFrame(std::function<void()> onTap, double radius, QWidget *parent = nullptr);

    void setFill(QColor fill);
    void setBorder(QColor border);

    [[nodiscard]] QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_radius;
    QColor m_fill = Qt::transparent;
    QColor m_border = Qt::transparent;
};

/// A one-pixel line in the theme's divider colour.
[[nodiscard]] QWidget *makeDivider(QWidget *parent);

/// The rows in a frameless vertical scroll area through which the page beneath shows.
[[nodiscard]] QScrollArea *clearRowsArea(QWidget *rows, QWidget *parent);

/// The current theme.
[[nodiscard]] const kit::ThemeTokens &theme();

} // namespace tavrolo::tags_ui::internal
