#pragma once

#include "data/database/saved_routes_table.h"

#include <QRectF>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::routes {

/// Where the parts of a route row lie in a row of the width (the row's 10 and 6 pixel insets
/// and 10 pixel padding included).
struct RouteTileLayout
{
    QRectF card;
    QRectF icon;
    QRectF text;
    QRectF trailing;
};

inline constexpr double routeTileHeightWithRuns = 92.0;
inline constexpr double routeTileHeight = 76.0;

[[nodiscard]] RouteTileLayout routeTileLayout(double width, double height);

/// One saved route in the list: sport icon, name, information line and run count; the
/// selected row is tinted. A tap anywhere selects it; the trailing "Open" (when given) opens
/// it. Painted in one widget, so that a long list stays cheap.
class RouteListTile final : public QWidget
{
    Q_OBJECT

public:
    RouteListTile(database::SavedRoute route,
                  int runCount,
                  bool isSelected,
                  std::function<void()> onTap,
                  std::function<void()> onOpen = {},
                  QWidget *parent = nullptr);

    [[nodiscard]] const database::SavedRoute &route() const { return m_route; }

    [[nodiscard]] bool isSelected() const { return m_selected; }

    [[nodiscard]] bool hasOpenButton() const { return static_cast<bool>(m_onOpen); }

    [[nodiscard]] const QString &informationLine() const { return m_information; }

    /// Empty without runs.
    [[nodiscard]] const QString &runLine() const { return m_runs; }

    /// Draws the divider above the row.
    void setDividerAbove(bool divider);

    /// Moves to the selected or the plain look over 140 ms.
    void setSelected(bool selected);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] double selection() const;

    database::SavedRoute m_route;
    QString m_information;
    QString m_runs;
    bool m_selected;
    bool m_dividerAbove = false;
    std::function<void()> m_onTap;
    std::function<void()> m_onOpen;
    QVariantAnimation *m_selection = nullptr;
};

} // namespace tavrolo::routes
