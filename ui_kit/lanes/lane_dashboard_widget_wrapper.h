#pragma once

#include "ui_kit/lanes/lane_arrow_buttons.h"
#include "ui_kit/lanes/lane_view_inputs.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace tavrolo::dashboard_cards {
class DashboardWidgetWithActionButtons;
}

namespace tavrolo::lanes {

/// Where a card is shown in this build.
struct LaneCardPlace
{
    DashboardSectionWidget slot;
    int laneIndex = 0;
    int sectionIndex = 0;
};

/// One card of a lane: the owner's card in the dashboard frame with the arrow bar over its
/// top-left corner in edit mode, or the error box of a widget id no definition has. The view
/// keeps one per widget id and gives it each build's place; its content is built once.
class LaneDashboardWidgetWrapper final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int missingHeight = 100;

    LaneDashboardWidgetWrapper(QString widgetId, QWidget *parent = nullptr);

    /// Takes this build's place and inputs; builds the content only the first time its
    /// definition is found.
    void update(const LaneCardPlace &place, const LaneBuildContext &context);

    [[nodiscard]] const QString &widgetId() const { return m_widgetId; }

    [[nodiscard]] const std::optional<widget_spec::TavroloWidgetSpecV2> &spec() const
    {
        return m_spec;
    }

    [[nodiscard]] dashboard_cards::DashboardWidgetWithActionButtons *card() const;

    [[nodiscard]] LaneArrowButtons *arrowBar() const { return m_arrowBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCard();
    void showMissing();
    void syncArrowBar();
    [[nodiscard]] ArrowBarSubject arrowSubject() const;

    QString m_widgetId;
    std::optional<widget_spec::TavroloWidgetSpecV2> m_spec;
    LaneCardPlace m_place;
    LaneBuildContext m_context;
    QPointer<QWidget> m_body;
    bool m_bodyIsCard = false;
    bool m_bodyEditing = false;
    LaneArrowButtons *m_arrowBar = nullptr;
    std::vector<ArrowButton> m_barButtons;
};

} // namespace tavrolo::lanes
