/*
 * Draws one planned session as a rounded card, grows it on hover, and offers a hover card, a click
 * callback and a context menu. The frame is derived from a single scale value that the hover
 * animation drives; painting and the placement of the tag row both read it, so they move together.
 * Entering the card starts a timer on the injected clock, and its callback opens the hover card if
 * the pointer is still there. Tags arrive asynchronously and are added as a child row. Menu
 * actions and the deletion coroutines work on copies and guarded pointers, so they do not depend
 * on the card still existing.
 */
#include "screens/planning/ui/hoverable_session_widget.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/manual_session_linking_dialog.h"
#include "screens/planning/ui/planned_session_card_rules.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <chrono>
#include <cmath>
#include <utility>

namespace tavrolo::planning {

namespace {

constexpr auto cardOpenDelay = std::chrono::milliseconds(400);
// Also the divisor for the resting frame and the factor in sizeHint(), so growth, resting inset
// and requested height stay in step when it changes.
constexpr double cardHoveredScale = 1.03;
constexpr double cardCornerRadius = 4.0;
constexpr double cardTagGap = 2.0;
constexpr kit::Icon cardSelectGlyph{0xE16A};
constexpr kit::Icon cardLinkGlyph{0xE102};
constexpr kit::Icon cardClockGlyph{0xE087};

// Sizing, tag placement and painting all take the title font from here, so their line heights
// agree. The size is rounded to whole pixels and kept at 1 or more, because QFont takes no pixel
// size of zero: 12.4 gives 12, and 0.3 rounds to 0 and becomes 1.
QFont cardTitleFont(double pixelSize)
{
    QFont font = kit::ThemeService::current().app.text.labelMedium.withWeight(500).font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

/// The frame at a scale: it rests a little inside the card's box so that the hover growth
/// stays within it.
QRectF cardFrameAt(const QRectF &box, double scale)
{
    // In a box 103 px wide, scale 1.0 gives a frame 100 px wide, centred with 1.5 px free on
    // either side; scale 1.03 gives factor 1 and fills the box.
    const double factor = scale / cardHoveredScale;
    const QPointF centre = box.center();
    const QSizeF size(box.width() * factor, box.height() * factor);
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

} // namespace

HoverableSessionWidget::HoverableSessionWidget(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    // Resolved before anything below uses them: the tag load here and the hover timer later both
    // go through this copy.
    m_setup.services = m_setup.services.resolved();
    setObjectName(QStringLiteral("hoverableSessionWidget"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString());

    m_scaleRun = new QVariantAnimation(this);
    m_scaleRun->setDuration(
        static_cast<int>(kit::Motion::of(kit::MotionKind::CardHoverGrow).duration.count()));
    m_scaleRun->setEasingCurve(QEasingCurve::Linear);
    // The tag row is a child widget, not part of the painting, so a repaint alone would leave it
    // behind while the frame grows or shrinks.
    connect(m_scaleRun, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toDouble();
        placeTags();
        update();
    });

    // On a lower slot, or for a template without tags, no load starts: the card stays without a
    // row and tagsLoaded() does not follow.
    const auto &tagIds = m_setup.workoutTemplate.tagIds;
    if (m_setup.slotHeight >= sessionCardTagSlotHeight && !tagIds.empty()) {
        // Set before the load starts. A load that completes at once calls showTags() from inside
        // the call below, and setting the flag afterwards would leave it true for good.
        m_loadingTags = true;
        runtime::fireAndForget(
            showTemplateTagsWhenLoaded(this,
                                       m_setup.services.loadTags,
                                       m_setup.workoutTemplate.id,
                                       [this](const auto &tags) { showTags(tags); }),
            QStringLiteral("session card tags"));
    }
}

// The timer callback holds a plain pointer to this widget, so a pending one has to be cancelled
// here. An open hover card is closed too, so that it does not outlast the card it belongs to.
HoverableSessionWidget::~HoverableSessionWidget()
{
    cancelOpenTimer();
    closeHoverCard();
}

// Selection changes only the fill and the border width, both read while painting, so a repaint is
// enough and the layout is left alone.
void HoverableSessionWidget::setSelected(bool selected)
{
    if (selected == m_setup.selected)
        return;
    m_setup.selected = selected;
    update();
}

// The content height is multiplied by the hover scale because the resting frame is smaller than
// the box by that factor. With 4 px spacing and a 15 px title line the content needs 23 px, and
// 23.69 rounds up to 24. A 16 px tag row adds 18 px: 41 becomes 42.23, hence 43.
QSize HoverableSessionWidget::sizeHint() const
{
    const double title = QFontMetricsF(cardTitleFont(m_setup.fontSize)).height();
    double height = 2 * m_setup.spacing + title;
    if (m_tags)
        height += cardTagGap + m_tags->sizeHint().height();
    return {120, static_cast<int>(std::ceil(height * cardHoveredScale))};
}

// Leaves title and tags out, so a layout may squeeze the card into a short slot; 4 px spacing
// gives 16 by 8.
QSize HoverableSessionWidget::minimumSizeHint() const
{
    return {static_cast<int>(2 * m_setup.spacing) + 8, 8};
}

// Runs when the tag load delivers. The loading flag is cleared and the signal sent even if no chip
// fits or the list is empty, so a listener can rely on it as the end of the load.
void HoverableSessionWidget::showTags(const std::vector<TemplateTagWithAbstractTag> &tags)
{
    m_loadingTags = false;
    const SessionCardTagSummary summary =
        sessionCardTagSummary(static_cast<int>(tags.size()), m_setup.slotHeight);
    // Without chips the row is not created and m_tags stays null, which sizeHint() and placeTags()
    // check for.
    if (summary.chips > 0) {
        m_tags = new QWidget(this);
        m_tags->setObjectName(QStringLiteral("session-card-tags"));
        // Presses on the chips are the card's.
        m_tags->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *row = new QHBoxLayout(m_tags);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        for (int i = 0; i < summary.chips; ++i) {
            // Indexing is unchecked: the summary must not ask for more chips than there are tags.
            const auto &tag = tags[static_cast<std::size_t>(i)].tag;
            // A missing custom name and an empty one are treated alike: both fall back to the type
            // code.
            const QString custom = tag.customName.value_or(QString());
            row->addWidget(new kit::TagChipSquared(
                tag.color, custom.isEmpty() ? tag.tagTypeCode : custom, 0.5, {}, m_tags));
        }
        if (summary.more > 0) {
            m_moreTags = u'+' + QString::number(summary.more);
            const auto &scheme = kit::ThemeService::current().app.scheme;
            auto *badge = new QLabel(m_moreTags, m_tags);
            badge->setObjectName(QStringLiteral("session-card-more-tags"));
            QFont font = kit::ThemeService::current().app.text.labelSmall.withWeight(600).font();
            font.setPixelSize(9);
            badge->setFont(font);
            // The colours are written with their alpha channel. The default form of name() drops
            // it, which would turn the 8 % tint into a solid background.
            badge->setStyleSheet(
                QStringLiteral("QLabel { color: %1; background: %2; "
                               "border-radius: 3px; padding: 0px 3px; }")
                    .arg(scheme.onSurfaceVariant.name(QColor::HexArgb),
                         kit::withOpacity(scheme.onSurface, 0.08).name(QColor::HexArgb)));
            row->addWidget(badge);
        }
        // Takes up the spare width, so the chips keep their own size at the left edge.
        row->addStretch(1);
        // Placed before it is shown, so the row does not appear at a default position first. A
        // child added to a visible parent stays hidden until show(), and updateGeometry() tells
        // the layout that sizeHint() has grown.
        placeTags();
        m_tags->show();
        updateGeometry();
    }
    emit tagsLoaded();
}

// Puts the row under the title, inside the frame at the current scale. With the frame's top at 1,
// 4 px spacing, a 15 px title and the 2 px gap, the row starts at 22. The width is held at 0 or
// more for cards narrower than their own spacing.
void HoverableSessionWidget::placeTags()
{
    if (!m_tags)
        return;
    const QRectF frame = cardFrameAt(QRectF(rect()), m_scale);
    const double top = frame.top() + m_setup.spacing
                       + QFontMetricsF(cardTitleFont(m_setup.fontSize)).height() + cardTagGap;
    const double left = frame.left() + m_setup.spacing;
    m_tags->setGeometry(static_cast<int>(std::lround(left)),
                        static_cast<int>(std::lround(top)),
                        std::max(0, static_cast<int>(frame.width() - 2 * m_setup.spacing)),
                        m_tags->sizeHint().height());
}

void HoverableSessionWidget::resizeEvent(QResizeEvent * /*event*/)
{
    placeTags();
}

// Turns a change of hover state into a run towards the new scale; a repeated state returns early
// and leaves a running animation undisturbed.
void HoverableSessionWidget::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    const double target = hovered ? cardHoveredScale : 1.0;
    m_scaleRun->stop();
    // With no duration there is nothing to animate, so the steps the animation would trigger are
    // done here once, at the target.
    if (m_scaleRun->duration() == 0) {
        m_scale = target;
        placeTags();
        update();
        return;
    }
    // Starts from the scale reached so far, not from the opposite end: a pointer that leaves at
    // 1.015 makes the card shrink from 1.015, without a jump.
    m_scaleRun->setStartValue(m_scale);
    m_scaleRun->setEndValue(target);
    m_scaleRun->start();
}

void HoverableSessionWidget::enterEvent(QEnterEvent * /*event*/)
{
    setHovered(true);
    // Drops a timer still pending from an earlier enter, so at most one is waiting and its id is
    // the one stored.
    cancelOpenTimer();
    m_openTimer = m_setup.services.clock->startTimer(cardOpenDelay, [this] {
        // This timer has fired, so its id is forgotten first; otherwise a later cancelOpenTimer()
        // would cancel an id that is already spent.
        m_openTimer.reset();
        // Things may have changed during the delay, so they are checked again. The last test keeps
        // a second hover card from opening when the pointer returns while the first is still up.
        if (isVisible() && m_hovered && !m_closeHoverCard)
            openHoverCard();
    });
}

void HoverableSessionWidget::leaveEvent(QEvent * /*event*/)
{
    // An open hover card stays: the pointer may be on its way into it.
    setHovered(false);
    // Leaving before the delay is over means that no hover card opens.
    cancelOpenTimer();
}

void HoverableSessionWidget::cancelOpenTimer()
{
    if (m_openTimer)
        m_setup.services.clock->cancelTimer(*m_openTimer);
    m_openTimer.reset();
}

void HoverableSessionWidget::openHoverCard()
{
    // Not in a shown window: there is nowhere to put it.
    if (window() == this)
        return;
    // The dismissal may run after this widget is destroyed, so it reaches the member through a
    // guarded pointer.
    const QPointer<HoverableSessionWidget> self(this);
    // The stored function is both the way to close the hover card and the sign that one is open:
    // hasHoverCard() and the timer callback test it. The dismissal therefore has to clear it.
    m_closeHoverCard = showPlannedSessionHoverOverlay(
        this,
        [self] {
            if (self)
                self->m_closeHoverCard = nullptr;
        },
        m_setup.plannedSession,
        m_setup.workoutTemplate,
        m_setup.services);
}

void HoverableSessionWidget::closeHoverCard()
{
    // Taken out first: closing runs the dismissal, which clears the member.
    if (const auto close = std::exchange(m_closeHoverCard, nullptr))
        close();
}

void HoverableSessionWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        openMenu(event->globalPosition().toPoint());
        return;
    }
    // Accepting the press keeps it from passing on to the parent and lets the matching release
    // arrive here, where the click is decided.
    event->accept();
}

void HoverableSessionWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged off the card and released outside does not count as a click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    closeHoverCard();
    if (m_setup.onTap)
        m_setup.onTap();
}

// Builds the entries from the state at this moment. The actions capture copies and guarded
// pointers instead of the widget, because the card may be destroyed while the menu or a dialog
// opened from it is still up. Each entry is enabled only if the state object it needs exists, and
// its action checks again when it runs.
std::vector<kit::TavroloMenuItem> HoverableSessionWidget::menuItems()
{
    const QPointer<QWidget> screen = window();
    const QPointer<PlanningState> planning = m_setup.planningState;
    const QPointer<CalendarState> calendar = m_setup.calendarState;
    const PlannedTrainingSession session = m_setup.plannedSession;
    const TrainingSessionTemplate workout = m_setup.workoutTemplate;

    std::vector<kit::TavroloMenuItem> items;
    items.push_back(
        {.icon = cardSelectGlyph,
         .label = m_setup.selected ? QStringLiteral("Deselect") : QStringLiteral("Select"),
         .action =
             [calendar, id = session.id] {
                 // The modifiers are queried when the entry is chosen, not when the menu is built,
                 // so they reflect the keys held at that point.
                 if (calendar)
                     calendar->togglePlannedSessionSelection(
                         id, isAdditiveSelection(QGuiApplication::queryKeyboardModifiers()));
             },
         .enabled = static_cast<bool>(calendar)});
    items.push_back({.icon = cardLinkGlyph,
                     .label = QStringLiteral("Link Session"),
                     .action =
                         [screen, planning, session] {
                             if (!screen || !planning)
                                 return;
                             runtime::fireAndForget(
                                 showManualSessionLinkingDialog(screen, session, planning),
                                 QStringLiteral("link session"));
                         },
                     .enabled = static_cast<bool>(planning)});
    items.push_back({.icon = cardClockGlyph,
                     .label = QStringLiteral("Edit Time"),
                     .action =
                         [screen, planning, calendar, session, workout] {
                             if (!screen || !planning)
                                 return;
                             // Runs only after a new session was scheduled, not after an edited
                             // time.
                             auto reload = [calendar] {
                                 // The calendar is optional here: without it the dialog still
                                 // opens and only the reload is skipped.
                                 if (calendar)
                                     runtime::fireAndForget(calendar->reloadCurrentView(),
                                                            QStringLiteral("calendar reload"));
                             };
                             runtime::fireAndForget(
                                 showTemplateAssignmentDialog(screen,
                                                              std::move(reload),
                                                              planning,
                                                              session.scheduledDate,
                                                              session,
                                                              workout),
                                 QStringLiteral("edit time"));
                         },
                     .enabled = static_cast<bool>(planning)});
    const QColor danger = kit::ThemeService::current().app.scheme.error;
    items.push_back({.icon = kit::icons::trash,
                     .label = QStringLiteral("Delete"),
                     .action =
                         [screen, planning, calendar, id = session.id, title = workout.title] {
                             // Only the window is required at this point; a planning state that
                             // has gone by now is handled in deleteSession(), which reports it as
                             // a failed deletion.
                             if (!screen)
                                 return;
                             runtime::fireAndForget(
                                 confirmAndDelete(screen, planning, calendar, id, title),
                                 QStringLiteral("delete planned session"));
                         },
                     .enabled = static_cast<bool>(planning),
                     .iconColor = danger,
                     .textColor = danger});
    return items;
}

// The entries are built anew for each opening, so the Select or Deselect label matches the present
// selection.
void HoverableSessionWidget::openMenu(QPoint globalAt)
{
    QWidget *screen = window();
    runtime::fireAndForget(
        kit::showTavroloContextMenu(
            screen, menuItems(), {.position = kit::pointTavroloMenuPosition(globalAt, screen)}),
        QStringLiteral("planned session menu"));
}

// Static, with its arguments taken by value: they live in the coroutine's own frame and stay valid
// across the wait even if the card is destroyed meanwhile.
QCoro::Task<void> HoverableSessionWidget::confirmAndDelete(QPointer<QWidget> screen,
                                                           QPointer<PlanningState> planning,
                                                           QPointer<CalendarState> calendar,
                                                           QString id,
                                                           QString title)
{
    auto asked = kit::TavroloDialog::confirmDestructive(screen,
                                                        QStringLiteral("Delete Planned Session"),
                                                        deletePlannedSessionMessage(title),
                                                        QStringLiteral("Delete"),
                                                        QStringLiteral("Cancel"));
    const std::optional<bool> confirmed = co_await std::move(asked);
    // No answer at all ends here just as an explicit refusal does; only a definite yes goes on to
    // delete.
    if (!confirmed || !*confirmed)
        co_return;
    auto deleting = deleteSession(screen, planning, calendar, id, title);
    co_await std::move(deleting);
}

QCoro::Task<void> HoverableSessionWidget::deleteSession(QPointer<QWidget> screen,
                                                        QPointer<PlanningState> planning,
                                                        QPointer<CalendarState> calendar,
                                                        QString id,
                                                        QString title)
{
    // Stays false when the planning state no longer exists, so that case ends in the error
    // snackbar.
    bool deleted = false;
    if (planning) {
        auto pending = planning->deletePlannedSession(id);
        deleted = co_await std::move(pending);
    }
    // The window can be destroyed during the wait; the coroutine then ends before the calendar and
    // snackbar steps.
    if (!screen)
        co_return;
    if (!deleted) {
        kit::showTavroloErrorSnackbar(screen, QStringLiteral("Failed to delete session"));
        co_return;
    }
    // Reached only after the deletion succeeded, so a failed one leaves the session in the grid.
    if (calendar)
        calendar->removePlannedSession(id);
    kit::showTavroloSuccessSnackbar(screen,
                                    QStringLiteral("Deleted \"") + title + QStringLiteral("\""));
}

void HoverableSessionWidget::paintEvent(QPaintEvent * /*event*/)
{
    const auto &theme = kit::ThemeService::current();
    const auto &scheme = theme.app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double borderWidth = m_setup.selected ? 2.0 : 1.0;
    // A pen is centred on its path, so the frame is drawn in by half the border width to keep the
    // outer half inside: 1 px for the 2 px border of a selected card, 0.5 px otherwise.
    const QRectF frame =
        cardFrameAt(QRectF(rect()), m_scale)
            .adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QColor fill;
    // Hover takes precedence over selection: a card that is both gets the 10 % fill, and its
    // thicker border still shows that it is selected.
    if (m_hovered)
        fill = kit::withOpacity(theme.kit.colors.primary, 0.10);
    else if (m_setup.selected)
        fill = kit::withOpacity(theme.kit.colors.primary, 0.16);
    else
        fill = kit::withOpacity(scheme.surface, 0.90);
    QPainterPath box;
    box.addRoundedRect(frame, cardCornerRadius, cardCornerRadius);
    painter.fillPath(box, fill);
    // A setup without a colour holds an invalid QColor, which falls back to the theme's outline.
    const QColor border = m_setup.color.isValid() ? m_setup.color : scheme.outline;
    painter.strokePath(box, QPen(kit::withOpacity(border, 0.55), borderWidth));

    // The font does not follow the hover scale. Only the text's position and the width available
    // before eliding move with the frame, so the title is not re-rendered at changing sizes.
    const QFont font = cardTitleFont(m_setup.fontSize);
    const QFontMetricsF metrics(font);
    const double width = frame.width() - 2 * m_setup.spacing;
    painter.setFont(font);
    painter.setPen(scheme.onSurface);
    painter.drawText(
        QRectF(
            frame.left() + m_setup.spacing, frame.top() + m_setup.spacing, width, metrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(m_setup.workoutTemplate.title, Qt::ElideRight, width));
}

} // namespace tavrolo::planning
