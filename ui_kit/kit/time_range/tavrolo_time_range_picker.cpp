/*
 * One framed control for a time range: a label that opens a calendar popover, a row of typed dates
 * that slides open, and a choice of quick ranges. m_state holds the range, the typed texts and
 * what is shown; the handlers change it first and then call sync, which carries it to the buttons,
 * the fields and an open calendar panel. m_calendarSurface and m_quickSurface tell whether a
 * popover is open. On a phone the typed row stays closed and the quick ranges come as a sheet.
 */
#include "ui_kit/kit/time_range/tavrolo_time_range_picker.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/themed_text.h"
#include "ui_kit/kit/time_range/time_range_popovers.h"
#include "ui_kit/kit_core/kit_texts.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr double frameRadius = 6.0;

/// The typed-date panel: a hairline under it and its top corners rounded like the frame.
class TypedDatePanel final : public QWidget
{
public:
    explicit TypedDatePanel(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("time-range-typed-dates"));
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        const QColor line = withOpacity(ThemeService::current().app.scheme.onSurface, 0.1);
        // Fills the lowest pixel row instead of drawing a line, so the hairline stays exactly 1 px
        // without antialiasing.
        painter.fillRect(QRectF(0, height() - 1, width(), 1), line);
    }
};

// The field arrives without a parent; adding it to the column's layout gives it one, so the column
// owns it from then on.
QWidget *captionedField(const QString &caption, TavroloDateTextField *field, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(makeThemedLabel(
        caption,
        [](const ThemeTokens &tokens) {
            // Works on a copy of the theme's style and replaces its colour only. As the function
            // is asked again on a theme change, the faded colour is worked out from the new theme.
            TextStyle style = tokens.app.text.labelSmall;
            style.color = withOpacity(tokens.app.scheme.onSurface, 0.6);
            return style;
        },
        column,
        true));
    layout->addWidget(field);
    return column;
}

// Takes its arguments by value, since the coroutine goes on after its caller has returned. The
// picker is tested after the wait because the callback holds a plain pointer to it, and the picker
// may be destroyed while the calendar is open.
QCoro::Task<void> awaitCalendarClosed(QPointer<TavroloTimeRangePicker> picker,
                                      std::shared_ptr<SurfaceOutcome> outcome,
                                      std::function<void()> closed)
{
    co_await awaitOutcome(std::move(outcome));
    if (picker)
        closed();
}

QCoro::Task<void> pickQuickRangeFromSheet(QPointer<TavroloTimeRangePicker> picker,
                                          widget_spec::TavroloTimeRangeQuickSelection marked)
{
    using Selection = widget_spec::TavroloTimeRangeQuickSelection;
    const auto &options = kit_core::quickRangeMenuOptions();
    // Named, not temporaries of the co_await expression: GCC 12 destroys those twice.
    const std::function<QString(const Selection &)> labelOf =
        &kit_core::getTavroloWidgetTimeRangeQuickSelectionDisplayText;
    auto sheet = TavroloDialog::showPickerWithLabel<Selection>(
        picker.data(),
        kit_core::kitText(u"Quick ranges", u"Pikavalinnat"),
        std::vector<Selection>(options.begin(), options.end()),
        marked,
        labelOf);
    const std::optional<Selection> picked = co_await std::move(sheet);
    // Nothing is applied when the sheet closes without a choice or the picker has gone in the
    // meantime.
    if (picker && picked)
        picker->applyQuickSelection(*picked);
}
} // namespace

// Both rows are built before the first sync, which touches the buttons and fields they create. The
// unique group id keeps this picker's calendar group apart from that of another picker on the same
// page.
TavroloTimeRangePicker::TavroloTimeRangePicker(Range timeRange,
                                               std::function<void(const Range &)> onChanged,
                                               std::function<QString()> dateFormatPattern,
                                               QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(timeRange), std::move(onChanged), std::move(dateFormatPattern))
    , m_groupId(QStringLiteral("time-range-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("tavrolo-time-range-picker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    // Leaves the outermost pixel free for the frame, which paintEvent draws beneath the child
    // widgets.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildTypedDateRow());
    column->addWidget(buildMainRow());
    m_follower = new internal::LookFollower(this, [this] { sync(); });
    sync();
}

TavroloTimeRangePicker::~TavroloTimeRangePicker()
{
    // Focus moves while the children go; the picker must not hear of it half destroyed.
    for (auto *field : {m_startField, m_endField})
        field->editor()->removeEventFilter(this);
}

// Builds the row hidden and at rest; showTypedDateRow opens it later by running the height
// animation set up here.
QWidget *TavroloTimeRangePicker::buildTypedDateRow()
{
    m_typedRow = new TypedDatePanel(this);
    m_typedRow->hide();
    // The row opens and closes by its height; a clip keeps its fields inside meanwhile.
    m_typedRowHeight = new QVariantAnimation(this);
    connect(m_typedRowHeight,
            &QVariantAnimation::valueChanged,
            m_typedRow,
            [this](const QVariant &value) { m_typedRow->setMaximumHeight(value.toInt()); });
    // Runs when the animation reaches its end, not when it is stopped halfway. Only then is a
    // closing row hidden, and the height cap is lifted so that an open row can again take the
    // height its fields ask for.
    connect(m_typedRowHeight, &QVariantAnimation::finished, m_typedRow, [this] {
        m_typedRow->setVisible(m_typedRowShown);
        m_typedRow->setMaximumHeight(QWIDGETSIZE_MAX);
    });
    auto *row = new QHBoxLayout(m_typedRow);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    // Enter in the start field moves on to the end field, and Enter in the end field gives up the
    // focus. Both moves reach eventFilter, which tells the state.
    m_startField = new TavroloDateTextField(
        {.text = m_state.startText(),
         .onChanged =
             [this](const QString &text) {
                 m_state.setStartText(text);
                 sync();
             },
         .onSubmitted = [this](const QString &) { m_endField->editor()->setFocus(); }});
    m_startField->setObjectName(QStringLiteral("time-range-start-field"));
    m_endField = new TavroloDateTextField(
        {.text = m_state.endText(),
         .onChanged =
             [this](const QString &text) {
                 m_state.setEndText(text);
                 sync();
             },
         .onSubmitted = [this](const QString &) { m_endField->editor()->clearFocus(); }});
    m_endField->setObjectName(QStringLiteral("time-range-end-field"));
    // The filter goes on the inner editors, because they are what takes the keyboard focus. The
    // destructor removes it again.
    for (auto *field : {m_startField, m_endField})
        field->editor()->installEventFilter(this);
    auto *dash = makeThemedLabel(
        QStringLiteral("-"),
        [](const ThemeTokens &tokens) { return tokens.app.text.bodyMedium; },
        m_typedRow,
        true);
    // Save and Cancel settle the typed texts in the state; sync shows the two buttons only while
    // there are unsaved typed dates.
    m_saveButton = new TavroloIconButton(icons::check,
                                         IconButtonFrame::Bordered,
                                         {.onPressed =
                                              [this] {
                                                  m_state.saveTypedDates();
                                                  sync();
                                              },
                                          .tooltip = QStringLiteral("Save changes")},
                                         m_typedRow);
    m_saveButton->setObjectName(QStringLiteral("time-range-save"));
    m_cancelButton = new TavroloIconButton(icons::close,
                                           IconButtonFrame::Bordered,
                                           {.onPressed =
                                                [this] {
                                                    m_state.cancelTypedDates();
                                                    sync();
                                                },
                                            .tooltip = QStringLiteral("Cancel")},
                                           m_typedRow);
    m_cancelButton->setObjectName(QStringLiteral("time-range-cancel"));
    row->addWidget(
        captionedField(QStringLiteral("Start Date"), m_startField, m_typedRow), 1, Qt::AlignBottom);
    row->addSpacing(8);
    row->addWidget(dash, 0, Qt::AlignBottom);
    row->addSpacing(8);
    row->addWidget(
        captionedField(QStringLiteral("End Date"), m_endField, m_typedRow), 1, Qt::AlignBottom);
    row->addSpacing(8);
    row->addWidget(m_saveButton, 0, Qt::AlignBottom);
    row->addSpacing(4);
    row->addWidget(m_cancelButton, 0, Qt::AlignBottom);
    return m_typedRow;
}

QWidget *TavroloTimeRangePicker::buildMainRow()
{
    auto *main = new QWidget(this);
    auto *row = new QHBoxLayout(main);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    m_labelButton = new TimeRangeLabelButton([this] { openCalendar(); }, main);
    // Shared by the two chevron buttons. sync shows at most one of them, so together they act as
    // one switch with two looks.
    const auto toggle = [this] {
        m_state.toggleTypedDates();
        sync();
    };
    m_showTypedButton = new TavroloIconButton(
        icons::chevronDown,
        IconButtonFrame::Borderless,
        {.onPressed = toggle, .tooltip = kit_core::kitText(u"Type dates", u"Kirjoita päivämäärät")},
        main);
    m_showTypedButton->setObjectName(QStringLiteral("time-range-show-typed-dates"));
    m_hideTypedButton = new TavroloIconButton(
        icons::chevronUp,
        IconButtonFrame::Borderless,
        {.onPressed = toggle,
         .tooltip = kit_core::kitText(u"Hide typed dates", u"Piilota päivämääräkentät")},
        main);
    m_hideTypedButton->setObjectName(QStringLiteral("time-range-hide-typed-dates"));
    m_quickButton =
        new TavroloIconButton(icons::quickRanges,
                              IconButtonFrame::Borderless,
                              {.onPressed = [this] { openQuickRanges(); },
                               .tooltip = kit_core::kitText(u"Quick ranges", u"Pikavalinnat")},
                              main);
    m_quickButton->setObjectName(QStringLiteral("time-range-quick-ranges"));
    row->addWidget(m_labelButton, 1, Qt::AlignVCenter);
    row->addWidget(m_showTypedButton, 0, Qt::AlignVCenter);
    row->addWidget(m_hideTypedButton, 0, Qt::AlignVCenter);
    row->addWidget(m_quickButton, 0, Qt::AlignVCenter);
    return main;
}

// For a range set from outside. The label, the fields and an open calendar follow through sync.
void TavroloTimeRangePicker::setTimeRange(const Range &timeRange)
{
    m_state.setParentRange(timeRange);
    sync();
}

// The common end of the three ways to a quick range: the calendar panel, the menu and the phone
// sheet. An open menu is dismissed, while an open calendar stays and gets the new range from sync.
void TavroloTimeRangePicker::applyQuickSelection(Selection selection)
{
    m_state.applyQuickSelection(selection);
    if (m_quickSurface)
        OverlayHost::of(this)->dismiss(m_quickSurface);
    sync();
}

void TavroloTimeRangePicker::openCalendar()
{
    // A press on the label while the calendar is open neither opens a second one nor closes the
    // first.
    if (m_calendarSurface)
        return;
    auto *panel = new TimeRangeCalendarPanel(
        m_groupId,
        [this](Selection selection) { applyQuickSelection(selection); },
        [this](const CalendarSelection &selection) {
            // A missing day stays missing, so a range under way reaches the state with a start and
            // no end.
            const auto toDateTime = [](const std::optional<QDate> &day) {
                return day ? std::optional(
                           common::DateTime::local(day->year(), day->month(), day->day()))
                           : std::nullopt;
            };
            m_state.applyCalendarSelection(toDateTime(selection.start), toDateTime(selection.end));
            sync();
        });
    // The panel is filled by hand before it opens; later updates come from sync, which finds it
    // through m_calendarPanel.
    panel->showState(m_state);
    m_calendarPanel = panel;
    m_calendarSurface = panel;
    auto outcome = OverlayHost::of(this)->open(
        panel,
        SurfaceOptions{.group = m_groupId,
                       .place =
                           [](const PlacementInput &input) {
                               return placeUnderAnchor(
                                   input.anchor.value_or(QRect()), input.surfaceHint, input.area);
                           },
                       .anchor = m_labelButton});
    // The wait runs beside the picker, so opening returns at once. calendarClosed is called when
    // the surface's outcome arrives, whichever way it was closed, provided the picker still
    // exists.
    runtime::fireAndForget(
        awaitCalendarClosed(this, std::move(outcome), [this] { calendarClosed(); }),
        QStringLiteral("time range calendar"));
}

void TavroloTimeRangePicker::calendarClosed()
{
    // Both pointers are cleared before sync, which would otherwise show the state on a panel that
    // has closed. It also lets the next press on the label open a new calendar.
    m_calendarSurface = nullptr;
    m_calendarPanel = nullptr;
    m_state.calendarPopoverClosed();
    sync();
}

void TavroloTimeRangePicker::openQuickRanges()
{
    // The current mark is read now and handed over by value, so the sheet does not depend on later
    // changes of the state.
    if (m_follower->isPhone()) {
        runtime::fireAndForget(pickQuickRangeFromSheet(this, m_state.markedQuickRange()),
                               QStringLiteral("quick range sheet"));
        return;
    }
    // A second press on the button closes the menu instead of opening another.
    if (m_quickSurface) {
        OverlayHost::of(this)->dismiss(m_quickSurface);
        return;
    }
    openQuickRangeMenu();
}

void TavroloTimeRangePicker::openQuickRangeMenu()
{
    QWidget *menu =
        makeQuickRangeMenu([this](Selection selection) { applyQuickSelection(selection); });
    m_quickSurface = menu;
    OverlayHost::of(this)->open(
        menu,
        SurfaceOptions{.place =
                           [](const PlacementInput &input) {
                               const QRect anchor = input.anchor.value_or(QRect());
                               // Right edges aligned: the button sits at the picker's end.
                               const QRect under =
                                   placeUnderAnchor(anchor, input.surfaceHint, input.area);
                               // The first placement serves only to learn the menu's width; the
                               // second uses an anchor of that width ending where the button ends.
                               // QRect::right() is the last pixel inside, hence the + 1: for a
                               // button at 300, 30 wide, and a menu 200 wide, the left edge is 329
                               // + 1 - 200 = 130, and both end at pixel 329.
                               return placeUnderAnchor(QRect(anchor.right() + 1 - under.width(),
                                                             anchor.top(),
                                                             under.width(),
                                                             anchor.height()),
                                                       input.surfaceHint,
                                                       input.area);
                           },
                       .anchor = m_quickButton});
}

// Brings the widgets in line with m_state and may be called at any time after both rows are built.
// It runs on each keystroke, focus change and change of look, so the steps that would disturb the
// user check first whether anything differs.
void TavroloTimeRangePicker::sync()
{
    const bool phone = m_follower && m_follower->isPhone();
    // A phone hides the row without touching the state, so typed dates that were open come back
    // when the layout is no longer a phone's.
    const bool typedShown = !phone && m_state.showsTypedDates();
    showTypedDateRow(typedShown);
    m_showTypedButton->setVisible(!phone && !typedShown);
    m_hideTypedButton->setVisible(!phone && typedShown);
    m_saveButton->setVisible(m_state.hasUnsavedTypedDates());
    m_cancelButton->setVisible(m_state.hasUnsavedTypedDates());
    m_labelButton->setLabel(m_state.dateLabel());
    syncFieldTexts();
    if (m_calendarPanel) {
        m_calendarPanel->showState(m_state);
        // New content can change the panel's size, so the host is asked to lay out its surfaces
        // again.
        OverlayHost::of(this)->relayout();
    }
    // The frame takes its colour from the theme in paintEvent, so it needs a repaint after a theme
    // change too.
    update();
}

// Starts the slide towards the wanted state. Calls that change nothing return at once; otherwise
// each keystroke would restart the animation through sync.
void TavroloTimeRangePicker::showTypedDateRow(bool shown)
{
    if (shown == m_typedRowShown)
        return;
    m_typedRowShown = shown;
    const Motion motion = Motion::of(MotionKind::SizeChange);
    m_typedRowHeight->stop();
    // Starts from the height on screen, so a change of mind halfway does not jump: a row closing
    // from 60 and now at 25 opens again from 25. A hidden row counts as 0.
    const int from = m_typedRow->isVisible() ? m_typedRow->height() : 0;
    // The cap comes before show, or the row could appear at full height for a moment before it
    // slides open.
    m_typedRow->setMaximumHeight(from);
    m_typedRow->show();
    m_typedRowHeight->setDuration(static_cast<int>(motion.duration.count()));
    m_typedRowHeight->setEasingCurve(motion.easing);
    m_typedRowHeight->setStartValue(from);
    // The size hint comes from the row's layout and not from the cap just set, so it gives the
    // full height even while the row is squeezed.
    m_typedRowHeight->setEndValue(shown ? m_typedRow->sizeHint().height() : 0);
    m_typedRowHeight->start();
}

// Writes a field only when its text differs from the state. During typing the text has already
// reached the state through onChanged, and setting it again could move the cursor.
void TavroloTimeRangePicker::syncFieldTexts()
{
    if (m_startField->text() != m_state.startText())
        m_startField->setText(m_state.startText());
    if (m_endField->text() != m_state.endText())
        m_endField->setText(m_state.endText());
}

bool TavroloTimeRangePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Asks both editors rather than trusting the single event: when the focus moves from start
        // to end, one field loses it and the other gains it, and the state ends up with focus
        // still set.
        m_state.setFieldFocus(m_startField->editor()->hasFocus()
                              || m_endField->editor()->hasFocus());
        sync();
    }
    // The event is only observed here, so the editors still handle their focus as usual.
    return QWidget::eventFilter(watched, event);
}

void TavroloTimeRangePicker::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(ThemeService::current().app.scheme.onSurface, 0.2), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the centre of the 1 px pen in the middle of the edge pixels: at a
    // width of 200 the sides run at 0.5 and 199.5. Without it the line would be spread over two
    // pixels and partly cut off.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), frameRadius, frameRadius);
}

} // namespace tavrolo::kit
