#pragma once

#include "features/planning/data/template_tag_functions.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_session_template.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloIconButton;
} // namespace tavrolo::kit

namespace tavrolo::planning {

struct HoverMetric;

/// A template's tags with their catalogue entries; an empty list when they cannot be read.
using TemplateTagsLoader =
    std::function<QCoro::Task<std::vector<TemplateTagWithAbstractTag>>(QString templateId)>;

/// The template's tags through the loader; a failed read is logged and reads as none, since
/// a card is whole without its tags.
QCoro::Task<std::vector<TemplateTagWithAbstractTag>>
loadTemplateTagsOrNone(TemplateTagsLoader loader, QString templateId);

/// Shows a template's tags once `loadTemplateTagsOrNone` has them, unless `guard` is gone by then.
using TemplateTagsShown = std::function<void(const std::vector<TemplateTagWithAbstractTag> &)>;
QCoro::Task<void> showTemplateTagsWhenLoaded(QPointer<QObject> guard,
                                             TemplateTagsLoader loader,
                                             QString templateId,
                                             TemplateTagsShown show);

/// What the planned-session cards read besides their session: the tags (from the registry's
/// database when not given) and the clock of their timers (the shared clock when not given).
struct PlannedSessionCardServices
{
    TemplateTagsLoader loadTags{};
    std::shared_ptr<runtime::Clock> clock{};

    /// The services with every missing one filled in.
    [[nodiscard]] PlannedSessionCardServices resolved() const;
};

/// The detail card of a planned session beside its week card: sport and title with the pin,
/// the schedule and status, description, planned metrics, tags and notes, 260 wide and no
/// higher than 350 (its content scrolls). Leaving it closes it 200 ms later unless the pointer
/// comes back or it is pinned.
class PlannedSessionHoverOverlay final : public QWidget
{
    Q_OBJECT

public:
    struct Setup
    {
        PlannedTrainingSession plannedSession;
        TrainingSessionTemplate workoutTemplate;
        std::function<void()> onClose{};
        PlannedSessionCardServices services{};
    };

    explicit PlannedSessionHoverOverlay(Setup setup, QWidget *parent = nullptr);
    ~PlannedSessionHoverOverlay() override;

    [[nodiscard]] bool isPinned() const { return m_pinned; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }

    /// Flips the pin; an unpinned card the pointer is not over starts closing.
    void togglePin();

    /// Whether the template's tags are still being read.
    [[nodiscard]] bool isLoadingTags() const { return m_loadingTags; }

    /// The labels of the tag chips shown.
    [[nodiscard]] QStringList tagLabels() const { return m_tagLabels; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void tagsLoaded();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildScrollingColumn();
    void buildHeader();
    [[nodiscard]] QWidget *buildSchedule();
    [[nodiscard]] QWidget *buildMetricChips(const std::vector<HoverMetric> &metrics);
    void addNotes(const QString &notes);
    void showTags(const std::vector<TemplateTagWithAbstractTag> &tags);
    void rebuildPin();
    void startCloseTimer();
    void cancelCloseTimer();

    Setup m_setup;
    bool m_hovered = false;
    bool m_pinned = false;
    bool m_loadingTags = false;
    std::optional<int> m_closeTimer;
    QStringList m_tagLabels;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    kit::TavroloIconButton *m_pin = nullptr;
    int m_tagsAt = 0; ///< where the tags section goes in the column
};

/// Shows the hover card beside `anchor` in its window's overlay, over a catcher that closes it
/// on any press outside it and still lets that press reach its target. Answers the close
/// function: while the card is shown it removes it and then runs `onDismissed`; afterwards it
/// does nothing. The card also goes (and `onDismissed` runs) when the anchor is hidden or gone.
[[nodiscard]] std::function<void()>
showPlannedSessionHoverOverlay(QWidget *anchor,
                               std::function<void()> onDismissed,
                               PlannedTrainingSession plannedSession,
                               TrainingSessionTemplate workoutTemplate,
                               PlannedSessionCardServices services = {});

} // namespace tavrolo::planning
