#pragma once

#include "features/home/home_dashboard_actions.h"
#include "screens/home/page/mobile_widget_frame.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace tavrolo::kit {
class PullToRefreshArea;
class ReorderableColumn;
} // namespace tavrolo::kit

namespace tavrolo::home {

class HomePageController;
class HomeDashboardLayoutNotifier;

struct MobileDashboardListInputs
{
    std::shared_ptr<HomePageController> controller;
    HomeDashboardActions actions;
    /// The tile of a widget, put into its card.
    std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>
        tileBuilder{};
    /// Pull to refresh.
    std::function<QCoro::Task<void>()> onRefresh{};
    /// The add-widget action of the empty dashboard; it enters edit mode first.
    std::function<void()> onAddWidget{};
    double bottomInset = 0;
};

/// The height control of a resizable phone-list item: "Size" and the compact, normal and tall
/// segments. Choosing another preset than the shown one reports its small-screen height.
class MobileResizeHandle final : public QWidget
{
    Q_OBJECT

public:
    MobileResizeHandle(const widget_spec::TavroloWidgetSpecV2 &widget,
                       std::function<void(int smallScreenHeight)> onResize,
                       QWidget *parent = nullptr);

    [[nodiscard]] MobileResizePreset preset() const { return m_preset; }

    /// What a tap on a segment does.
    void choose(MobileResizePreset preset);

private:
    std::function<void(int)> m_onResize;
    MobileResizePreset m_preset;
    std::function<void(MobileResizePreset)> m_show;
};

/// The selected dashboard on a phone-size window: one column of cards in the phone order,
/// pulled down to refresh. In edit mode each card is outlined and gets the reorder handle
/// (a long press starts the drag) and, where its view allows, the height control.
class MobileDashboardList final : public QWidget
{
    Q_OBJECT

public:
    MobileDashboardList(MobileDashboardListInputs inputs,
                        HomeDashboardLayoutNotifier &layout,
                        QWidget *parent = nullptr);

    [[nodiscard]] kit::PullToRefreshArea *scrollArea() const { return m_scroll; }

    [[nodiscard]] kit::ReorderableColumn *column() const { return m_column; }

    /// The widget ids in the shown order.
    [[nodiscard]] QStringList shownIds() const { return m_shownIds; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void sizeItems();
    [[nodiscard]] QWidget *
    buildItem(const widget_spec::TavroloWidgetSpecV2 &widget, bool isEditing, bool isCopySource);

    MobileDashboardListInputs m_inputs;
    QPointer<HomeDashboardLayoutNotifier> m_layout;
    kit::PullToRefreshArea *m_scroll;
    QWidget *m_body;
    kit::ReorderableColumn *m_column;
    QWidget *m_empty = nullptr;
    QStringList m_shownIds;
    bool m_sizing = false;
};

} // namespace tavrolo::home
