/*
 * Draws the date button, the calendar popover's content and the quick-range menu, none of which
 * changes the picker's state itself. Choices leave through callbacks, and the result comes back to
 * the calendar panel through showState, which replaces the select or the calendar only when what
 * they show is out of date. A change that began in the calendar must reach showState before its
 * callback returns, because m_changeFromCalendar is set only for that time and is what keeps the
 * clicked calendar alive.
 */
#include "ui_kit/kit/time_range/time_range_popovers.h"

#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/popover_list.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/range_calendar.h"
#include "ui_kit/kit/time_range/time_range_picker_state.h"
#include "ui_kit/kit_core/time_range_utils.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace tavrolo::kit {

using internal::withOpacity;
using widget_spec::TavroloTimeRangeQuickSelection;

namespace {
constexpr int quickRangeMenuWidth = 280;
constexpr int quickRangeMenuMaxHeight = 360;
constexpr int labelButtonHeight = 30;

/// One ghost row of the quick-range menu: no fill until hovered, the name left-aligned.
class QuickRangeRow final : public TapArea
{
public:
    // The tap handler owns its copies of the callback and the selection, so the row depends on
    // nothing from the code that built it. An empty callback makes a tap do nothing.
    QuickRangeRow(TavroloTimeRangeQuickSelection selection,
                  std::function<void(TavroloTimeRangeQuickSelection)> onPicked,
                  QWidget *parent)
        : TapArea(
            [onPicked = std::move(onPicked), selection] {
                if (onPicked)
                    onPicked(selection);
            },
            parent)
        , m_text(kit_core::getTavroloWidgetTimeRangeQuickSelectionDisplayText(selection))
    {
        setObjectName(QStringLiteral("quick-range-row"));
        setAccessibleName(m_text);
        // Makes Qt repaint the row when the pointer enters or leaves; the underMouse() test in
        // paintEvent relies on it.
        setAttribute(Qt::WA_Hover);
        setFixedHeight(32);
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        const ThemeTokens &tokens = ThemeService::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tokens.kit.colors.accent);
            // One pixel is left free above and below, so a 32-pixel row gets a 30-pixel fill and
            // the fills of neighbouring rows never touch.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, -1), 6, 6);
        }
        const TextStyle style = tokens.app.text.bodySmall;
        painter.setFont(style.font());
        painter.setPen(tokens.kit.colors.foreground);
        painter.drawText(
            QRectF(rect()).adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    }

private:
    QString m_text;
};
} // namespace

TimeRangeLabelButton::TimeRangeLabelButton(std::function<void()> onPressed, QWidget *parent)
    : TapArea(std::move(onPressed), parent)
{
    setObjectName(QStringLiteral("time-range-label-button"));
    setFixedHeight(labelButtonHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TimeRangeLabelButton::setLabel(const QString &label)
{
    m_label = label;
    // The tooltip carries the whole label, since paintEvent may have to shorten it.
    setToolTip(label);
    setAccessibleName(label);
    update();
}

QSize TimeRangeLabelButton::sizeHint() const
{
    // Measured with the font paintEvent uses, and rounded up so that no fraction of a pixel is
    // lost. A label 100.2 wide gives 101 + 16 = 117; painting takes 12 off for its margins, which
    // leaves 105 and no need to elide.
    const QFontMetricsF metrics(ThemeService::current().app.text.bodySmall.font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(m_label))) + 16,
            labelButtonHeight};
}

QSize TimeRangeLabelButton::minimumSizeHint() const
{
    // Far below the hint on purpose of layout: a narrow row can squeeze the button to 40 pixels,
    // where 28 remain for the elided text.
    return {40, labelButtonHeight};
}

void TimeRangeLabelButton::paintEvent(QPaintEvent * /*event*/)
{
    const ThemeTokens &tokens = ThemeService::current();
    QPainter painter(this);
    const TextStyle style = tokens.app.text.bodySmall;
    painter.setFont(style.font());
    painter.setPen(tokens.app.scheme.onSurface);
    const QRectF text = QRectF(rect()).adjusted(8, 0, -4, 0);
    painter.drawText(text,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(style.font()).elidedText(m_label, Qt::ElideRight, text.width()));
}

// Creates only the empty layout; the select and the calendar appear with the first showState. Both
// callbacks must be callable, as they are invoked without a check.
TimeRangeCalendarPanel::TimeRangeCalendarPanel(
    QString groupId,
    std::function<void(Selection)> onQuickSelection,
    std::function<void(const CalendarSelection &)> onCalendarSelection,
    QWidget *parent)
    : QWidget(parent)
    , m_groupId(std::move(groupId))
    , m_onQuickSelection(std::move(onQuickSelection))
    , m_onCalendarSelection(std::move(onCalendarSelection))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("time-range-calendar-popover"));
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(10);
}

void TimeRangeCalendarPanel::showState(const TimeRangePickerState &state)
{
    // The select holds no value and shows the current selection as its placeholder, so a new
    // selection means a new select.
    if (m_shownSelection != state.selectedQuickSelection() || !m_select) {
        // Deleted later rather than now, because this call can come from the old select's own
        // onChanged, which is still running.
        if (m_select)
            m_select->deleteLater();
        const auto &options = kit_core::timeRangeSelectOptions();
        m_select = new TavroloDropdownButton<Selection>(
            {.value = std::nullopt,
             .onChanged = [this](const Selection &picked) { m_onQuickSelection(picked); },
             .items = std::vector<Selection>(options.begin(), options.end()),
             .itemLabel = &kit_core::getTavroloWidgetTimeRangeQuickSelectionDisplayText,
             .look = {.placeholder = state.selectPlaceholder(), .surfaceGroup = m_groupId}},
            this);
        m_select->setObjectName(QStringLiteral("time-range-select"));
        // Index 0 keeps a rebuilt select above the calendar that is already in the layout.
        m_layout->insertWidget(0, m_select);
        m_shownSelection = state.selectedQuickSelection();
    }
    // The calendar already shows what was just clicked. Recording the range is still needed, or
    // the next showState would see a difference and rebuild the calendar.
    if (m_changeFromCalendar) {
        m_calendarRange = state.timeRange();
        return;
    }
    // An unchanged range keeps the existing calendar, which would otherwise be replaced and start
    // again at its opening month.
    if (m_calendar && m_calendarRange == state.timeRange())
        return;
    if (m_calendar)
        m_calendar->deleteLater();
    // The calendar needs concrete days, so the range is resolved here. The end decides the opening
    // month: 28 January to 3 February gives February.
    const widget_spec::DateTimeRange resolved = state.timeRange().toDateTimeRange();
    m_calendar = new RangeCalendar({.mode = CalendarMode::Range,
                                    .monthCount = 2,
                                    .openMonth = resolved.end.date(),
                                    .selection = {resolved.start.date(), resolved.end.date()},
                                    .bounds = {},
                                    .surfaceGroup = m_groupId,
                                    .onSelected =
                                        [this](const CalendarSelection &selection) {
                                            // Set only around the callback, so later changes from
                                            // elsewhere rebuild the calendar. The panel must
                                            // outlive the callback, as the flag is written again
                                            // afterwards.
                                            m_changeFromCalendar = true;
                                            m_onCalendarSelection(selection);
                                            m_changeFromCalendar = false;
                                        }},
                                   this);
    m_layout->addWidget(m_calendar);
    // Kept unresolved, because the check above compares it with the state's own range.
    m_calendarRange = state.timeRange();
}

void TimeRangeCalendarPanel::paintEvent(QPaintEvent * /*event*/)
{
    const KitColors &colors = ThemeService::current().kit.colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSurface(painter, QRectF(rect()), {colors.popover, colors.border, 8.0, false});
}

QWidget *makeQuickRangeMenu(std::function<void(TavroloTimeRangeQuickSelection)> onPicked)
{
    const internal::PopoverList menu =
        internal::makePopoverList(QStringLiteral("quick-range-menu"));
    // Each row takes its own copy of onPicked, so the rows can call it after this function has
    // returned.
    for (const TavroloTimeRangeQuickSelection selection : kit_core::quickRangeMenuOptions())
        menu.rowLayout->addWidget(new QuickRangeRow(selection, onPicked, menu.rows));
    // The height follows the rows up to the limit: a hint of 200 gives 208, 352 gives exactly 360,
    // and anything taller stays at 360.
    menu.surface->setFixedSize(
        quickRangeMenuWidth, std::min(menu.rows->sizeHint().height() + 8, quickRangeMenuMaxHeight));
    return menu.surface;
}

} // namespace tavrolo::kit
