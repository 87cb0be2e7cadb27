#pragma once

#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "screens/planning/ui/planned_session_hover_overlay.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace tavrolo::kit {
struct TavroloMenuItem;
} // namespace tavrolo::kit

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// A planned session in its day column's time grid: the template's title and, on a slot of at
/// least 60 px, its first two tags and a "+N" badge. Resting on it for 400 ms opens its hover
/// card; a click closes that card and hands over to the day column; a secondary click offers
/// selection, linking, time editing and deletion.
class HoverableSessionWidget final : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        PlannedTrainingSession plannedSession;
        TrainingSessionTemplate workoutTemplate;
        double spacing = 4.0;
        QColor color{};          ///< the border, at 55 %
        double fontSize = 12.0;  ///< the title's pixel size
        double slotHeight = 0.0; ///< the day column's time-slot height
        QPointer<PlanningState> planningState{};
        QPointer<CalendarState> calendarState{};
        bool selected = false;
        std::function<void()> onTap{};
        PlannedSessionCardServices services{};
    };

    explicit HoverableSessionWidget(Setup setup, QWidget *parent = nullptr);
    ~HoverableSessionWidget() override;

    [[nodiscard]] const PlannedTrainingSession &plannedSession() const
    {
        return m_setup.plannedSession;
    }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] bool isSelected() const { return m_setup.selected; }

    void setSelected(bool selected);

    /// Whether its hover card is shown.
    [[nodiscard]] bool hasHoverCard() const { return static_cast<bool>(m_closeHoverCard); }

    /// The scale it is drawn at: 1.03 while hovered.
    [[nodiscard]] double scale() const { return m_scale; }

    /// The text of the "+N" badge, empty without one.
    [[nodiscard]] QString moreTagsText() const { return m_moreTags; }

    [[nodiscard]] bool isLoadingTags() const { return m_loadingTags; }

    /// The entries of its secondary-click menu, with their actions.
    [[nodiscard]] std::vector<kit::TavroloMenuItem> menuItems();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void tagsLoaded();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// The confirmed deletion: through the planning state, then out of the calendar with a
    /// snackbar on the card's window, or "Failed to delete session".
    static QCoro::Task<void> deleteSession(QPointer<QWidget> screen,
                                           QPointer<PlanningState> planning,
                                           QPointer<CalendarState> calendar,
                                           QString id,
                                           QString title);
    static QCoro::Task<void> confirmAndDelete(QPointer<QWidget> screen,
                                              QPointer<PlanningState> planning,
                                              QPointer<CalendarState> calendar,
                                              QString id,
                                              QString title);
    void showTags(const std::vector<TemplateTagWithAbstractTag> &tags);
    void placeTags();
    void setHovered(bool hovered);
    void openHoverCard();
    void closeHoverCard();
    void cancelOpenTimer();
    void openMenu(QPoint at);

    Setup m_setup;
    bool m_hovered = false;
    bool m_loadingTags = false;
    double m_scale = 1.0;
    QVariantAnimation *m_scaleRun = nullptr;
    std::optional<int> m_openTimer;
    std::function<void()> m_closeHoverCard;
    QWidget *m_tags = nullptr;
    QString m_moreTags;
};

} // namespace tavrolo::planning
