#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavrolo::home {

class HomePageController;

using TileBuilder =
    std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>;

/// A dashboard card's tile that always shows the controller's current copy of its widget,
/// also when the layout that made it still holds an older one: a changed copy is built anew.
class CurrentCopyTile final : public QWidget
{
    Q_OBJECT

public:
    CurrentCopyTile(HomePageController &controller,
                    const widget_spec::TavroloWidgetSpecV2 &widget,
                    TileBuilder builder,
                    QWidget *parent = nullptr);

    [[nodiscard]] QWidget *tile() const { return m_tile; }

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &shown() const { return m_shown; }

private:
    void follow();
    void showCopy(const widget_spec::TavroloWidgetSpecV2 &widget);

    QPointer<HomePageController> m_controller;
    TileBuilder m_builder;
    widget_spec::TavroloWidgetSpecV2 m_shown;
    QPointer<QWidget> m_tile;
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
