#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::display_blocks {

/// The outline of a list tile; the default is corner radius 8 without a border.
struct ListTileShape
{
    double radius = 8;
    QColor border{Qt::transparent};
    double borderWidth = 0;
};

struct ListTileColors
{
    std::optional<QColor> tile{};
    std::optional<QColor> selectedTile{};
    std::optional<QColor> hover{}; ///< none: the theme's hover colour
};

/// The row's fill under its content, and the overlay its hover and press add on top.
struct ListTileFill
{
    QColor base;
    QColor overlay;

    bool operator==(const ListTileFill &) const = default;
};

[[nodiscard]] ListTileFill listTileFill(const ListTileColors &colors,
                                        bool selected,
                                        bool hovered,
                                        bool pressed,
                                        const QColor &canvas,
                                        const QColor &themeHover);

struct ListTileOptions
{
    QString title;
    std::optional<QString> subtitle{};
    QWidget *trailing = nullptr; ///< taken
    std::function<void()> onTap{};
    bool selected = false;
    ListTileColors colors{};
    QMargins contentPadding{16, 0, 16, 0};
    ListTileShape shape{};
    std::optional<QSize> minimumSize{};
    std::optional<QSize> maximumSize{};
};

/// The dense, compact row of the metric lists: a semibold title, an optional subtitle and a
/// trailing block on the canvas colour, with hover and press fills and a selected fill.
class TavroloListTile final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloListTile(ListTileOptions options, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] ListTileFill fill() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ListTileOptions m_options;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace tavrolo::display_blocks
