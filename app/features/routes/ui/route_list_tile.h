#pragma once

#include "data/database/saved_routes_table.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::routes {

/// One saved route in the list: sport icon, name, information line and run count; the
/// selected row is tinted. A tap anywhere selects it; "Open" (when given) opens it.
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

    /// Moves to the selected or the plain look over 140 ms.
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    database::SavedRoute m_route;
    bool m_selected;
    std::function<void()> m_onTap;
    QVariantAnimation *m_selection;
};

} // namespace tavrolo::routes
