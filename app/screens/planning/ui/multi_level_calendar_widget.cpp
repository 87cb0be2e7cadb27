/*
 * Builds the planning calendar: a wide and a narrow header, and a body holding the week or month
 * view made by a factory. The calendar state holds what is shown; its changed signal leads to
 * refresh(), which compares title, mode, selection count and view kind with what is on screen and
 * rebuilds the parts that differ. A switch of view fades the body out, sets the new mode while
 * nothing is visible, then fades back in. Header buttons and the command palette start the same
 * coroutines, which open a dialog or change the selected sessions and then report the outcome in a
 * notice. These coroutines can outlive the widget, so they check guarded pointers after a wait
 * before touching anything.
 */
#include "screens/planning/ui/multi_level_calendar_widget.h"

#include "features/planning/state/planning_state.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/planning_dialog_rules.h"
#include "screens/planning/ui/route_plan_import_dialog.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "screens/planning/ui/training_block_dialog.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::planning {
namespace {

using internal::showNotice;

// Length of one fade direction. A switch of view plays it twice, out and then in, so it takes
// about 280 ms.
constexpr std::chrono::milliseconds viewFade{140};
constexpr std::chrono::milliseconds titleFade{300};
// Used both as the palette body's size hint and as the dialog's maximum width; the two must agree
// or the rows would be cut or leave a gap.
constexpr int paletteWidth = 520;
constexpr int headerMargin = 8;
// Also enters the width sums in arrangeHeaders(), where it counts twice: between the arrows and
// between an arrow and the title.
constexpr int headerSpacing = 6;
// Stands in the title row before the controls and is added to their measured width in
// arrangeHeaders(), so layout and measurement share this one value.
constexpr int controlsGap = 12;
// Room for the bold glyphs' overhang past their advance.
constexpr int titleSlack = 4;
constexpr kit::Icon blockIcon{0xE063};   // calendar
constexpr kit::Icon moveIcon{0xE211};    // chevrons-up-down
constexpr kit::Icon copyIcon{0xE09E};    // copy
constexpr kit::Icon paletteIcon{0xE09A}; // command
constexpr kit::Icon toggleIcon{0xE106};  // list

// The switch has no default case, so a compiler that checks enum switches can point at a command
// added without an icon. The empty icon at the end covers values outside the enum.
kit::Icon commandIcon(PlanningCommand command)
{
    switch (command) {
    case PlanningCommand::createPlannedSession:
        return kit::icons::plus;
    case PlanningCommand::importRoutePlan:
        return kit::icons::download;
    case PlanningCommand::createTrainingBlock:
        return blockIcon;
    case PlanningCommand::bulkMoveSelected:
        return moveIcon;
    case PlanningCommand::duplicateSelectedToNextWeek:
        return copyIcon;
    case PlanningCommand::deleteSelected:
        return kit::icons::trash;
    case PlanningCommand::toggleWeekMonth:
        return toggleIcon;
    }
    return {};
}

// The key becomes the end of the tile's object name, so bulkMoveSelected gives
// planning_command_bulk_move. Keys must stay distinct for a tile to be found by name.
QString commandKey(PlanningCommand command)
{
    switch (command) {
    case PlanningCommand::createPlannedSession:
        return QStringLiteral("create");
    case PlanningCommand::importRoutePlan:
        return QStringLiteral("import_route");
    case PlanningCommand::createTrainingBlock:
        return QStringLiteral("training_block");
    case PlanningCommand::bulkMoveSelected:
        return QStringLiteral("bulk_move");
    case PlanningCommand::duplicateSelectedToNextWeek:
        return QStringLiteral("duplicate_week");
    case PlanningCommand::deleteSelected:
        return QStringLiteral("delete");
    case PlanningCommand::toggleWeekMonth:
        return QStringLiteral("toggle_view");
    }
    return {};
}

/// One palette row: a 16-px icon and the label; disabled it is drawn at half opacity and takes
/// no press.
class CommandTile final : public QWidget
{
public:
    // The entry is copied in and stays fixed; a tile does not follow later changes of the
    // selection.
    CommandTile(PlanningCommandEntry entry, QWidget *parent)
        : QWidget(parent)
        , m_entry(std::move(entry))
    {
        // Reads m_entry, not the parameter, which has already been moved from.
        setObjectName(QStringLiteral("planning_command_") + commandKey(m_entry.command));
        setAccessibleName(m_entry.label);
        setFixedHeight(40);
        // Makes Qt repaint the tile when the pointer enters or leaves; without it the underMouse()
        // test in paintEvent would show a stale highlight.
        setAttribute(Qt::WA_Hover);
        setCursor(m_entry.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setEnabled(m_entry.enabled);
    }

    [[nodiscard]] const PlanningCommandEntry &entry() const { return m_entry; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_entry.enabled ? 1.0 : 0.5);
        if (m_entry.enabled && underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tokens.app.hoverColor);
            painter.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        const QColor ink = tokens.app.scheme.onSurface;
        // The icon spans x 12 to 28 and the label starts at 40, leaving a 12-px gap. The label's
        // width subtracts 52, which is that 40 plus a 12-px right margin: a tile 520 px wide gives
        // the label 468 px.
        kit::paintIcon(painter, commandIcon(m_entry.command), QRectF(12, 0, 16, height()), 16, ink);
        QFont font = this->font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(
            QRectF(40, 0, width() - 52, height()), Qt::AlignVCenter | Qt::AlignLeft, m_entry.label);
    }

    // Qt sends the release to the widget that was pressed even if the pointer has left it, so the
    // rect test lets the user back out by dragging off the row. The command handed to finish() is
    // the answer that openCommandPalette() waits for, so its type must stay the one named in
    // show<PlanningCommand>.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_entry.enabled && event->button() == Qt::LeftButton && rect().contains(event->pos()))
            kit::OverlayHost::finish(this, m_entry.command);
    }

private:
    PlanningCommandEntry m_entry;
};

/// The palette's list, asking for the palette's width.
class PaletteBody final : public QWidget
{
public:
    // The selection flag is a snapshot from the moment the palette opens. It decides how the rows
    // look, while the commands that need a selection check it again when they run.
    explicit PaletteBody(bool hasSelection)
    {
        setObjectName(QStringLiteral("planningCommandPalette"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const PlanningCommandEntry &entry : planningCommands(hasSelection))
            column->addWidget(new CommandTile(entry, this));
    }

    // The width is fixed and the height comes from the column layout: with 40-px tiles and no
    // spacing, seven rows ask for 280 px.
    [[nodiscard]] QSize sizeHint() const override
    {
        return {paletteWidth, QWidget::sizeHint().height()};
    }
};

// Shared by the labels and by the measuring in arrangeHeaders(). If the two used different fonts,
// the minimum width set for a title would not match its text.
QFont titleFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

/// A title that goes to today when pressed.
class TitleLabel final : public QLabel
{
public:
    TitleLabel(const QString &text, int pixelSize, std::function<void()> onPressed)
        : QLabel(text)
        , m_onPressed(std::move(onPressed))
    {
        // Keeps QLabel from guessing at rich text, so a title is shown letter for letter.
        setTextFormat(Qt::PlainText);
        setFont(titleFont(pixelSize));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onPressed)
            m_onPressed();
    }

private:
    std::function<void()> m_onPressed;
};

/// A small outlined view button; the current mode's is tinted with the primary colour.
class ViewButton final : public kit::TapArea
{
public:
    // Whether the button is the current one is fixed here; rebuildActions() makes new buttons when
    // the mode changes.
    ViewButton(const QString &label, bool current, std::function<void()> onPressed, QWidget *parent)
        : kit::TapArea(std::move(onPressed), parent)
        , m_label(label)
        , m_current(current)
    {
        setAccessibleName(label);
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        setFont(font);
        // Measured after the weight is set, since the semibold label of the current mode can be
        // wider than the normal one. A label of 36 px gives a button of 60 by 28, 12 px of room on
        // either side.
        const int textWidth = QFontMetrics(font).horizontalAdvance(label);
        setFixedSize(textWidth + 24, 28);
    }

    [[nodiscard]] bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the centre of the 1-px outline on pixel centres, so it is
        // drawn sharp and stays inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = tokens.app.scheme.primary;
        fill.setAlphaF(0.1);
        painter.setBrush(m_current ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter.setPen(QPen(tokens.app.scheme.outline, 1));
        painter.drawRoundedRect(box, 6, 6);
        painter.setPen(m_current ? tokens.app.scheme.primary : tokens.app.scheme.onSurface);
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    bool m_current;
};

// After a dialog that creates planned sessions: reloads the shown range and tells how many
// were made. Holds the widget and the calendar by guarded pointers across the waits.
QCoro::Task<void> reportCreatedSessions(QPointer<QWidget> widget,
                                        QPointer<CalendarState> calendar,
                                        QCoro::Task<std::optional<int>> shown,
                                        QString title)
{
    // No answer means the dialog was left without a result. That, a count of zero, or a widget or
    // calendar destroyed in the meantime ends the work here with neither reload nor notice.
    const std::optional<int> created = co_await std::move(shown);
    if (!created || *created <= 0 || !widget || !calendar)
        co_return;
    // The reload comes before the notice, so the new sessions have been fetched when the message
    // appears. The widget is tested again afterwards because it can be destroyed during this wait
    // too.
    auto reloading = calendar->reloadCurrentView();
    co_await std::move(reloading);
    if (!widget)
        co_return;
    showNotice(widget,
               kit::SnackbarType::Success,
               title,
               QStringLiteral("Created %1 planned sessions").arg(*created));
}

using CreatingDialog = QCoro::Task<std::optional<int>> (*)(QWidget *context,
                                                           common::DateTime initialDate,
                                                           PlanningState *planningState);

// Opens a dialog that creates planned sessions from the shown date, then reports them.
QCoro::Task<void> openCreatingDialog(QWidget *widget,
                                     QPointer<CalendarState> calendar,
                                     PlanningState *planning,
                                     CreatingDialog show,
                                     QString title)
{
    // The widget and planning arguments are plain pointers. They are used here before the first
    // suspension; from then on reportCreatedSessions() holds the widget and calendar by guarded
    // pointers.
    if (!calendar || !planning)
        co_return;
    auto shown = show(widget, calendar->currentDate(), planning);
    auto reported = reportCreatedSessions(widget, calendar, std::move(shown), std::move(title));
    co_await std::move(reported);
}

// Waits for a change to the selected sessions and tells its outcome while the widget lives.
QCoro::Task<void>
reportBulkOutcome(QPointer<QWidget> widget, BulkAction action, QCoro::Task<int> change)
{
    // The change runs to its end even if the widget goes away meanwhile; just the notice is
    // dropped. A count of zero is passed on too, and bulkOutcomeNotice() chooses the wording for
    // it.
    const int changed = co_await std::move(change);
    if (!widget)
        co_return;
    const BulkOutcomeNotice notice = bulkOutcomeNotice(action, changed);
    showNotice(widget, notice.type, notice.title, notice.message);
}

} // namespace

// Without a factory from the caller the one in the service registry is taken. If there is none
// either, rebuildBody() leaves the body empty while the headers still work. Both headers and the
// body are built in full before the first refresh(), since refresh() and arrangeHeaders() use
// their widgets without null checks.
MultiLevelCalendarWidget::MultiLevelCalendarWidget(
    CalendarState *calendar,
    PlanningState *planning,
    std::shared_ptr<PlanningCalendarViewFactory> views,
    QWidget *parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_planning(planning)
    , m_views(views ? std::move(views)
                    : runtime::ServiceRegistry::instance().tryFind<PlanningCalendarViewFactory>())
{
    setObjectName(QStringLiteral("planning-calendar"));
    // A click anywhere in the calendar puts the focus inside, where Ctrl+K reaches it.
    setFocusPolicy(Qt::ClickFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Each header gets its own pair of arrows, because a widget can sit in one layout at a time.
    // The pairs share their object names, so a search by name has to start from one of the headers
    // to be unambiguous.
    const auto previousButton = [this](QWidget *parent) {
        auto *button = new kit::TavroloIconButton(kit::icons::chevronLeft,
                                                  kit::IconButtonFrame::Borderless,
                                                  {.onPressed =
                                                       [this] {
                                                           if (m_calendar)
                                                               m_calendar->navigatePrevious();
                                                       },
                                                   .semanticLabel = QStringLiteral("Previous")},
                                                  parent);
        button->setObjectName(QStringLiteral("planning-previous"));
        return button;
    };
    const auto nextButton = [this](QWidget *parent) {
        auto *button = new kit::TavroloIconButton(kit::icons::chevronRight,
                                                  kit::IconButtonFrame::Borderless,
                                                  {.onPressed =
                                                       [this] {
                                                           if (m_calendar)
                                                               m_calendar->navigateNext();
                                                       },
                                                   .semanticLabel = QStringLiteral("Next")},
                                                  parent);
        button->setObjectName(QStringLiteral("planning-next"));
        return button;
    };

    m_desktopHeader = new QWidget(this);
    m_desktopHeader->setObjectName(QStringLiteral("planning-desktop-header"));
    // Only windows wide enough show it: its width must not hold a narrowing window open.
    m_desktopHeader->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_desktopRows = new QVBoxLayout(m_desktopHeader);
    m_desktopRows->setContentsMargins(headerMargin, 4, headerMargin, 4);
    m_desktopRows->setSpacing(4);
    m_desktopTitleRow = new QHBoxLayout;
    m_desktopTitleRow->setSpacing(headerSpacing);
    m_desktopRows->addLayout(m_desktopTitleRow);
    m_desktopPrevious = previousButton(m_desktopHeader);
    m_desktopNext = nextButton(m_desktopHeader);
    m_desktopTitleRow->addWidget(m_desktopPrevious);
    m_desktopTitleRow->addWidget(m_desktopNext);
    m_desktopTitle = new kit::CrossFadeSwitcher(m_desktopHeader);
    m_desktopTitle->setObjectName(QStringLiteral("planning-title"));
    m_desktopTitle->setFade(titleFade, QEasingCurve::InOutCubic);
    m_desktopTitleRow->addWidget(m_desktopTitle);
    // The view buttons and actions share one widget so that arrangeHeaders() can move them as a
    // whole between the title row and a row of their own.
    m_desktopControls = new QWidget(m_desktopHeader);
    m_desktopControls->setObjectName(QStringLiteral("planning-header-controls"));
    auto *controlsRow = new QHBoxLayout(m_desktopControls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(0);
    m_viewButtons = new QHBoxLayout;
    m_viewButtons->setSpacing(6);
    controlsRow->addLayout(m_viewButtons);
    controlsRow->addStretch(1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    controlsRow->addLayout(m_actions);
    // The gap and the controls must stay the last two items of this row: arrangeHeaders() takes
    // out the last item by position, so anything appended after them would be removed in their
    // place.
    m_desktopTitleRow->addSpacing(controlsGap);
    m_desktopTitleRow->addWidget(m_desktopControls, 1);
    column->addWidget(m_desktopHeader);

    m_mobileHeader = new QWidget(this);
    m_mobileHeader->setObjectName(QStringLiteral("planning-mobile-header"));
    // Only its title's least size keeps it from narrowing, and that size follows the width.
    m_mobileHeader->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *mobileRow = new QHBoxLayout(m_mobileHeader);
    mobileRow->setContentsMargins(headerMargin, 4, headerMargin, 4);
    mobileRow->setSpacing(headerSpacing);
    m_mobilePrevious = previousButton(m_mobileHeader);
    mobileRow->addWidget(m_mobilePrevious);
    // Equal stretches on both sides hold the title midway between the arrows.
    mobileRow->addStretch(1);
    m_mobileTitle = new kit::CrossFadeSwitcher(m_mobileHeader);
    m_mobileTitle->setObjectName(QStringLiteral("planning-mobile-title"));
    m_mobileTitle->setFade(titleFade, QEasingCurve::InOutCubic);
    mobileRow->addWidget(m_mobileTitle);
    mobileRow->addStretch(1);
    m_mobileNext = nextButton(m_mobileHeader);
    mobileRow->addWidget(m_mobileNext);
    column->addWidget(m_mobileHeader);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("planning-calendar-body"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    // Starts fully transparent so that the fade at the end of the constructor brings the first
    // view in. The body owns the effect once it is set.
    m_opacity = new QGraphicsOpacityEffect(m_body);
    m_opacity->setOpacity(0.0);
    m_body->setGraphicsEffect(m_opacity);
    column->addWidget(m_body, 1);

    // One animation serves both directions: forwards it runs the opacity from 0 to 1, backwards
    // from 1 to 0. The direction also tells the finished handler which of the two has ended.
    m_transition = new QVariantAnimation(this);
    m_transition->setDuration(static_cast<int>(viewFade.count()));
    m_transition->setEasingCurve(QEasingCurve::InOutCubic);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity->setOpacity(value.toDouble());
        // The effect is dropped at full opacity: the views then paint without an off-screen pass.
        const bool fading = value.toDouble() < 1.0;
        if (m_opacity->isEnabled() && !fading) {
            m_opacity->setEnabled(false);
            // A scroll area's viewport (the week's hours) keeps the faded picture it was last
            // painted with until something repaints it.
            for (QWidget *child : m_body->findChildren<QWidget *>())
                child->update();
            return;
        }
        // Switches the effect back on at the first value below 1 of a fade-out, after the previous
        // fade-in had switched it off.
        m_opacity->setEnabled(fading);
    });
    // The end of a fade-out is the moment to change the mode, as the body is then invisible;
    // refresh() swaps the view when the calendar signals the change. The pending mode is cleared
    // first, so whatever runs during setViewMode() sees no switch under way. The end of a fade-in
    // needs no action.
    connect(m_transition, &QVariantAnimation::finished, this, [this] {
        if (m_transition->direction() == QAbstractAnimation::Backward && m_pendingMode) {
            const CalendarViewMode mode = *m_pendingMode;
            m_pendingMode.reset();
            if (m_calendar)
                m_calendar->setViewMode(mode);
            fade(true);
        }
    });

    // On macOS Qt reads CTRL as the Command key and META as Control, while elsewhere CTRL is the
    // Control key. Registering both chords covers the usual one on each platform.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::META | Qt::Key_K)}) {
        auto *shortcut = new QShortcut(keys, this);
        // Limits the shortcut to times when the focus is on this widget or inside it, so other
        // screens in the same window can use the same keys.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { openCommandPalette(); });
    }

    if (m_calendar)
        connect(m_calendar, &CalendarState::changed, this, [this] { refresh(); });
    // Fills the title, buttons and body for the first time. Without a calendar it returns at once
    // and the headers keep just their arrows.
    refresh();
    fade(true);
}

MultiLevelCalendarWidget::~MultiLevelCalendarWidget() = default;

// Judges by the window and not by the widget's own width, so a side panel that narrows the
// calendar does not switch the header. Before the widget is placed in a window, window() is the
// widget itself.
bool MultiLevelCalendarWidget::usesDesktopHeader() const
{
    return window()->width() >= desktopHeaderMinWidth;
}

void MultiLevelCalendarWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeHeaders();
}

// Decides again on show, since an earlier resize may have come before the widget had its final
// window and so have measured the wrong width.
void MultiLevelCalendarWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    arrangeHeaders();
}

// Picks the visible header and fits the titles of both, hidden one included, so either is ready
// when the window crosses the limit. It must run again when the width or the title text changes.
void MultiLevelCalendarWidget::arrangeHeaders()
{
    const bool desktop = usesDesktopHeader();
    m_desktopHeader->setVisible(desktop);
    m_mobileHeader->setVisible(!desktop);
    const QString title = m_shownTitle;
    // Measures the text as it would be in the given pixel size. planningHeaderLayout() gets this
    // as a function because it has to weigh title sizes against the room left.
    const auto titleWidthAt = [title](int pixels) {
        return QFontMetrics(titleFont(pixels)).horizontalAdvance(title) + titleSlack;
    };
    // Width between the header's side margins: a widget 1000 px wide leaves 984.
    const int inner = width() - 2 * headerMargin;

    // Navigation counts both arrows plus two spacings, so two 32-px arrows come to 76 px. The
    // answer gives the title's pixel size and whether the controls need a row of their own.
    const PlanningHeaderLayout wide =
        planningHeaderLayout(inner,
                             {.navigation = m_desktopPrevious->sizeHint().width()
                                            + m_desktopNext->sizeHint().width() + 2 * headerSpacing,
                              .titleWidthAt = titleWidthAt,
                              .controls = controlsGap + m_desktopControls->sizeHint().width()});
    // Items are moved just when the answer changes, so a run of resize events does not rebuild the
    // rows. A false flag stands for the arrangement made in the constructor, with the controls in
    // the title row.
    if (wide.controlsOnOwnRow != m_controlsOnOwnRow) {
        m_controlsOnOwnRow = wide.controlsOnOwnRow;
        // The title row ends in the gap and the controls, or in the gap and a stretch.
        delete m_desktopTitleRow->takeAt(m_desktopTitleRow->count() - 1);
        // Deleting a layout item taken from a row frees the layout's wrapper, not the controls
        // widget. This call matters on the way back to the title row; when the controls come from
        // that row, they are not in the outer layout and nothing happens.
        m_desktopRows->removeWidget(m_desktopControls);
        if (m_controlsOnOwnRow) {
            m_desktopTitleRow->addStretch(1);
            m_desktopRows->addWidget(m_desktopControls);
        } else {
            m_desktopTitleRow->addWidget(m_desktopControls, 1);
        }
    }
    fitTitle(m_desktopTitle, titleWidthAt(wide.titlePixelSize), wide.titlePixelSize);

    // The narrow header has no controls to place, so of this result just the title size is used.
    const PlanningHeaderLayout narrow =
        planningHeaderLayout(inner,
                             {.navigation = m_mobilePrevious->sizeHint().width()
                                            + m_mobileNext->sizeHint().width() + 2 * headerSpacing,
                              .titleWidthAt = titleWidthAt},
                             planningMobileTitlePixelSize);
    fitTitle(m_mobileTitle, titleWidthAt(narrow.titlePixelSize), narrow.titlePixelSize);
}

// The minimum width stops the layout from squeezing the title below its measured text. The font is
// set only if its size differs, because setFont() asks for a new layout and this runs on each
// resize. Before the first title there is no child and just the width is set.
void MultiLevelCalendarWidget::fitTitle(kit::CrossFadeSwitcher *switcher, int width, int pixels)
{
    switcher->setMinimumWidth(width);
    if (QWidget *label = switcher->child(); label && label->font().pixelSize() != pixels)
        label->setFont(titleFont(pixels));
}

bool MultiLevelCalendarWidget::hasSelection() const
{
    return m_calendar && m_calendar->hasSelectedPlannedSessions();
}

// Runs on each notification of the calendar. Every part compares with what it last built, so a
// notification that changes nothing visible costs little.
void MultiLevelCalendarWidget::refresh()
{
    if (!m_calendar)
        return;
    const QString title = m_calendar->displayTitle();
    if (title != m_shownTitle) {
        // Stored before arrangeHeaders() runs below, which measures this text and not the label's.
        m_shownTitle = title;
        const auto toToday = [this] {
            if (m_calendar)
                m_calendar->goToToday();
        };
        // The switcher only hides the title it faded from.
        for (auto [switcher, pixels] : {std::pair{m_desktopTitle, planningTitlePixelSize},
                                        std::pair{m_mobileTitle, planningMobileTitlePixelSize}}) {
            // Fetched before setChild() replaces it. It is freed with deleteLater() because a
            // press on the title goes to today, and if that changes the title, this code can run
            // while the old label is still inside its own mouse handler.
            QWidget *previous = switcher->child();
            switcher->setChild(new TitleLabel(title, pixels, toToday));
            if (previous)
                previous->deleteLater();
        }
        // The new labels start at their full size; this shrinks them where the room demands it.
        arrangeHeaders();
    }
    rebuildActions();
    rebuildBody();
}

// Needs a calendar, which refresh() has checked. The view buttons depend on the mode and the
// actions on the selection count, so the two groups are rebuilt separately.
void MultiLevelCalendarWidget::rebuildActions()
{
    const CalendarViewMode mode = m_calendar->viewMode();
    if (m_buttonsMode != mode) {
        m_buttonsMode = mode;
        kit::discardLayoutItems(m_viewButtons);
        const auto viewButton =
            [&](const QString &label, CalendarViewMode target, const char *key) {
                auto *button = new ViewButton(
                    label, mode == target, [this, target] { switchView(target); }, m_desktopHeader);
                button->setObjectName(QString::fromLatin1(key));
                m_viewButtons->addWidget(button);
            };
        viewButton(QStringLiteral("Month"), CalendarViewMode::month, "planning-view-month");
        viewButton(QStringLiteral("Week"), CalendarViewMode::week, "planning-view-week");
    }

    // The count matters beyond zero or not, as two tooltips are made from it: going from 1 to 2
    // selected sessions rebuilds the actions although none changes its enabled state. Work that
    // must follow a change of mode belongs above the return below.
    const int selected = m_calendar->selectedPlannedSessionCount();
    if (selected == m_actionsSelection)
        return;
    m_actionsSelection = selected;
    kit::discardLayoutItems(m_actions);
    const auto action = [&](kit::Icon icon,
                            const QString &tooltip,
                            const char *key,
                            bool enabled,
                            std::function<void()> run) {
        auto *button = new kit::TavroloIconButton(icon,
                                                  kit::IconButtonFrame::Borderless,
                                                  {.onPressed = std::move(run),
                                                   .tooltip = tooltip,
                                                   .semanticLabel = tooltip,
                                                   .iconSize = 18,
                                                   .enabled = enabled},
                                                  m_desktopHeader);
        button->setObjectName(QString::fromLatin1(key));
        m_actions->addWidget(button);
    };
    const QPointer<MultiLevelCalendarWidget> self(this);
    // Wraps a member coroutine so that it is called at the press. A QCoro task starts running as
    // soon as it is called, so creating it here would open the dialogs while the buttons are being
    // built.
    const auto launch = [self](QCoro::Task<void> (MultiLevelCalendarWidget::*operation)(),
                               const char *name) {
        return [self, operation, name] {
            if (self)
                runtime::fireAndForget(((*self).*operation)(), QString::fromLatin1(name));
        };
    };
    action(kit::icons::plus,
           QStringLiteral("Create planned session"),
           "planning_action_create",
           true,
           launch(&MultiLevelCalendarWidget::openCreatePlannedSession, "create planned session"));
    action(kit::icons::download,
           QStringLiteral("Import route plan"),
           "planning_action_import_route",
           true,
           launch(&MultiLevelCalendarWidget::openImportRoutePlan, "import route plan"));
    action(blockIcon,
           QStringLiteral("Training block"),
           "planning_action_training_block",
           true,
           launch(&MultiLevelCalendarWidget::openTrainingBlockDialog, "training block"));
    // Disabled without a selection, yet the operation tests again through requireSelection(),
    // since the palette can start it as well.
    action(moveIcon,
           bulkMoveTooltip(selected),
           "planning_action_bulk_move",
           selected > 0,
           launch(&MultiLevelCalendarWidget::openBulkMoveDialog, "bulk move"));
    action(copyIcon,
           duplicateWeekTooltip(selected),
           "planning_action_duplicate_week",
           selected > 0,
           launch(&MultiLevelCalendarWidget::duplicateSelectedToNextWeek, "duplicate week"));
    // Called directly and not through launch: openCommandPalette() returns nothing and starts its
    // own task.
    action(paletteIcon,
           QStringLiteral("Command palette (⌘K)"),
           "planning_action_command_palette",
           true,
           [self] {
               if (self)
                   self->openCommandPalette();
           });
}

// The view is replaced just when its kind changes. Paging to another month or week keeps it,
// because the view was handed the calendar state and can follow it there.
void MultiLevelCalendarWidget::rebuildBody()
{
    const bool week = m_calendar->viewMode() == CalendarViewMode::week;
    if (m_viewIsWeek == week)
        return;
    m_viewIsWeek = week;
    kit::discardLayoutItems(m_bodyLayout);
    // Cleared along with the discarded layout items, so the member does not keep pointing at the
    // old view if no new one is made.
    m_view = nullptr;
    if (m_views && m_planning) {
        m_view = m_views->makeView(m_calendar->viewMode(), *m_planning, *m_calendar);
        if (m_view)
            m_bodyLayout->addWidget(m_view);
    }
}

// Stopping first makes start() play the full run from the end the direction begins at: opacity 0
// when fading in, 1 when fading out. stop() does not emit finished, so cutting a fade short does
// not trigger the mode change.
void MultiLevelCalendarWidget::fade(bool in)
{
    m_transition->stop();
    m_transition->setDirection(in ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_transition->start();
}

// The calendar keeps its old mode until the fade-out ends, so the test has to look at the pending
// mode too. Example: the month is shown and Week is pressed, which stores week and starts the
// fade. Pressing Month before it ends passes the first test because a switch is pending, and
// replaces the target; the month then fades back in.
void MultiLevelCalendarWidget::switchView(CalendarViewMode mode)
{
    if (!m_calendar || (m_calendar->viewMode() == mode && !m_pendingMode))
        return;
    if (m_pendingMode) {
        // A switch while the old view fades out only changes where it goes.
        m_pendingMode = mode;
        return;
    }
    m_pendingMode = mode;
    fade(false);
}

// Goes by the calendar's mode, which changes at the end of the fade-out. A second toggle during
// that fade therefore asks for the same target as the first.
void MultiLevelCalendarWidget::toggleWeekMonthView()
{
    if (m_calendar)
        switchView(toggledViewMode(m_calendar->viewMode()));
}

void MultiLevelCalendarWidget::openCommandPalette()
{
    const QPointer<MultiLevelCalendarWidget> self(this);
    // The lambda captures nothing and takes its data as parameters. A coroutine copies its
    // parameters into its own frame, whereas captures live in the lambda object, which is gone
    // once this function returns and the dialog is still open.
    auto pick = [](QPointer<MultiLevelCalendarWidget> self,
                   bool hasSelection) -> QCoro::Task<void> {
        auto shown = kit::TavroloDialog::show<PlanningCommand>(
            self,
            new PaletteBody(hasSelection),
            {.title = QStringLiteral("Planning Commands"), .maxWidth = paletteWidth});
        // Empty when the palette is closed without a choice. The widget may also have been
        // destroyed while it was open, hence the second test.
        const std::optional<PlanningCommand> chosen = co_await std::move(shown);
        if (chosen && self)
            self->runCommand(*chosen);
    };
    runtime::fireAndForget(pick(self, hasSelection()), QStringLiteral("planning commands"));
}

// The palette's way to the operations. Deleting the selection is offered here but has no header
// button. The tasks passed to run have already started; fireAndForget() takes them over under a
// name.
void MultiLevelCalendarWidget::runCommand(PlanningCommand command)
{
    const auto run = [this](QCoro::Task<void> task, const char *name) {
        runtime::fireAndForget(std::move(task), QString::fromLatin1(name));
    };
    switch (command) {
    case PlanningCommand::createPlannedSession:
        run(openCreatePlannedSession(), "create planned session");
        return;
    case PlanningCommand::importRoutePlan:
        run(openImportRoutePlan(), "import route plan");
        return;
    case PlanningCommand::createTrainingBlock:
        run(openTrainingBlockDialog(), "training block");
        return;
    case PlanningCommand::bulkMoveSelected:
        run(openBulkMoveDialog(), "bulk move");
        return;
    case PlanningCommand::duplicateSelectedToNextWeek:
        run(duplicateSelectedToNextWeek(), "duplicate week");
        return;
    case PlanningCommand::deleteSelected:
        run(deleteSelected(), "delete selected");
        return;
    case PlanningCommand::toggleWeekMonth:
        toggleWeekMonthView();
        return;
    }
}

// Also false without a calendar, since hasSelection() tests for it. Callers rely on this and use
// the calendar without another null check once it returns true.
bool MultiLevelCalendarWidget::requireSelection()
{
    if (hasSelection())
        return true;
    showNotice(this,
               kit::SnackbarType::Info,
               QStringLiteral("No sessions selected"),
               QStringLiteral("Select planned sessions first."));
    return false;
}

QCoro::Task<void> MultiLevelCalendarWidget::deleteSelected()
{
    if (!requireSelection())
        co_return;
    // Guarded copies live in the coroutine's frame. After the dialog the members can no longer be
    // read safely until self is known to be alive, as the widget may have been destroyed.
    const QPointer<MultiLevelCalendarWidget> self(this);
    const QPointer<CalendarState> calendar = m_calendar;
    const QPointer<PlanningState> planning = m_planning;
    auto asked = kit::TavroloDialog::confirmDestructive(
        this,
        QStringLiteral("Delete Selected Sessions"),
        deleteSelectedMessage(calendar->selectedPlannedSessionCount()),
        QStringLiteral("Delete"),
        QStringLiteral("Cancel"));
    const std::optional<bool> confirmed = co_await std::move(asked);
    // Closing the dialog without an answer counts as a refusal. The deletion starts after this
    // test and works on the selection as it is then, not on the count shown in the question.
    if (!confirmed.value_or(false) || !self || !calendar || !planning)
        co_return;
    auto reported =
        reportBulkOutcome(this, BulkAction::deleted, calendar->deleteSelectedSessions(*planning));
    co_await std::move(reported);
}

// Asks nothing first, so there is no wait between the checks and the use of the members, and no
// guarded copies are needed here.
QCoro::Task<void> MultiLevelCalendarWidget::duplicateSelectedToNextWeek()
{
    if (!requireSelection())
        co_return;
    if (!m_planning)
        co_return;
    auto reported = reportBulkOutcome(
        this, BulkAction::duplicated, m_calendar->duplicateSelectedSessionsToNextWeek(*m_planning));
    co_await std::move(reported);
}

QCoro::Task<void> MultiLevelCalendarWidget::openBulkMoveDialog()
{
    if (!requireSelection())
        co_return;
    const QPointer<MultiLevelCalendarWidget> self(this);
    const QPointer<CalendarState> calendar = m_calendar;
    const QPointer<PlanningState> planning = m_planning;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("bulk-move-dialog"));
    content->setMinimumWidth(360);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *line = new QLabel(bulkMoveMessage(calendar->selectedPlannedSessionCount()), content);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    column->addWidget(line);
    // Starts at 1, so pressing Move at once shifts the selection by one day.
    auto *days = new kit::TavroloTextField(
        {.field = {.text = QStringLiteral("1"), .label = QStringLiteral("Days (+/-)")}}, content);
    days->setObjectName(QStringLiteral("bulk-move-days"));
    column->addWidget(days);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Finishes without a value, which arrives below as an empty answer and ends the operation.
    auto *cancel = new kit::TavroloOutlinedButton(
        QStringLiteral("Cancel"), [content] { kit::OverlayHost::finish(content); }, content);
    cancel->setObjectName(QStringLiteral("bulk-move-cancel"));
    // The text is turned into a number at the press, while the field still exists. The button and
    // the field are children of the content widget, so the captured pointers are valid whenever a
    // press arrives.
    auto *move = new kit::TavroloButton(QStringLiteral("Move"),
                                        {.onPressed =
                                             [content, days] {
                                                 kit::OverlayHost::finish(
                                                     content, bulkMoveDaysFrom(days->text()));
                                             }},
                                        content);
    move->setObjectName(QStringLiteral("bulk-move-confirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(move);
    column->addLayout(buttons);

    auto asked = kit::TavroloDialog::show<int>(
        this, content, {.title = QStringLiteral("Bulk Move Selected")});
    const std::optional<int> answer = co_await std::move(asked);
    // A move by zero days is treated like Cancel and shows no notice. Negative answers pass on: -7
    // asks the calendar for a shift of minus seven days.
    if (!answer || *answer == 0 || !self || !calendar || !planning)
        co_return;
    auto reported = reportBulkOutcome(
        this, BulkAction::moved, calendar->bulkMoveSelectedSessionsByDays(*answer, *planning));
    co_await std::move(reported);
}

QCoro::Task<void> MultiLevelCalendarWidget::openTrainingBlockDialog()
{
    // Not a coroutine itself: it copies the members into the parameters of openCreatingDialog()
    // and returns that task. No code here runs after the wait, so the widget's end needs no check
    // at this point.
    return openCreatingDialog(this,
                              m_calendar,
                              m_planning,
                              showTrainingBlockDialog,
                              QStringLiteral("Training block created"));
}

QCoro::Task<void> MultiLevelCalendarWidget::openImportRoutePlan()
{
    // Same path as the training block, with another dialog and title: after a positive count the
    // calendar is reloaded before the notice appears.
    return openCreatingDialog(this,
                              m_calendar,
                              m_planning,
                              showRoutePlanImportDialog,
                              QStringLiteral("Route plan imported"));
}

QCoro::Task<void> MultiLevelCalendarWidget::openCreatePlannedSession()
{
    if (!m_calendar || !m_planning)
        co_return;
    const QPointer<CalendarState> calendar = m_calendar;
    // Given to the dialog, which can call it after this widget is gone; it therefore holds the
    // calendar by a guarded pointer and not this. The refresh comes from this callback, so unlike
    // the other creating dialogs no count is awaited and no notice is shown here.
    const auto reload = [calendar] {
        if (calendar)
            runtime::fireAndForget(calendar->reloadCurrentView(),
                                   QStringLiteral("calendar reload"));
    };
    // Keeps the day of the calendar's current date and sets the time to 09:00, so 14 May at 16:30
    // is offered as 14 May at 09:00.
    auto shown = showTemplateAssignmentDialog(
        this, reload, m_planning, withTimeOfDay(calendar->currentDate(), QTime(9, 0)));
    co_await std::move(shown);
}

} // namespace tavrolo::planning
