#pragma once

#include "tavrolo_ui_library/widget_spec/tavrolo_widget_spec_v2.h"

#include <QPointer>
#include <QWidget>

namespace tavrolo::home {

class HomePageController;
class TavroloWidgetWidget;

/// A dashboard card's tile that always shows the controller's current copy of its widget,
/// also when the layout that made it still holds an older one.
class CurrentCopyTile final : public QWidget
{
    Q_OBJECT

public:
    CurrentCopyTile(HomePageController &controller,
                    const widget_spec::TavroloWidgetSpecV2 &widget,
                    QWidget *parent = nullptr);

    [[nodiscard]] TavroloWidgetWidget *tile() const { return m_tile; }

private:
    void follow();

    QPointer<HomePageController> m_controller;
    QString m_widgetId;
    TavroloWidgetWidget *m_tile;
};

/// The lane view's box for a widget that is no longer on the dashboard: a red 1-px border with
/// 4 px corners around the red 12-px text "Widget not found: " and the id.
class MissingDashboardWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit MissingDashboardWidget(const QString &widgetId, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tavrolo::home
