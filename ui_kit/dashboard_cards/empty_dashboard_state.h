#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::dashboard_cards {

struct EmptyDashboardStateInputs
{
    /// Builds the assistant's widget creator, shown alone at full width when given.
    std::function<QWidget *(QWidget *parent)> creatorBuilder{};
    std::function<void()> onAddWidget{};
    /// When given, an outlined add-lane button replaces the add-widget button.
    std::function<void()> onAddLane{};
    QString title;
    QString addWidgetLabel = QStringLiteral("Add widget");
    QString addLaneLabel = QStringLiteral("+ Add Lane");
};

/// The placeholder of a dashboard without widgets, centred and at most 600 wide.
class EmptyDashboardState final : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyDashboardState(EmptyDashboardStateInputs inputs, QWidget *parent = nullptr);

private:
    void buildDefault(QWidget *column, const EmptyDashboardStateInputs &inputs);
};

} // namespace tavrolo::dashboard_cards
