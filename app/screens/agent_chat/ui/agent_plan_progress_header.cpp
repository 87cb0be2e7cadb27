/*
 * Shows a plan's progress as a card whose title row is built once and whose lower part is thrown
 * away and rebuilt on each change. New steps enter through sync, which recomputes the progress,
 * decides on the automatic collapse and calls rebuild; a click on the title row reaches rebuild
 * through eventFilter and toggleExpanded. rebuild writes to the widgets made by buildTitleRow and
 * the constructor, so these must exist before the first sync. The segmented bar gets its statuses
 * at construction and is replaced rather than updated.
 */
#include "screens/agent_chat/ui/agent_plan_progress_header.h"

#include "l10n/l10n.h"
#include "screens/agent_chat/ui/clock_animation.h"
#include "screens/agent_chat/ui/plain_text_line.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::agent_chat {
namespace {

// Pixels between neighbouring segments; there is no gap before the first or after the last.
constexpr double segmentGap = 3.0;

// The fixed colour stands in when no theme service is registered, so widgets can still be built
// and painted then.
QColor green()
{
    return kit::ThemeService::registered() ? kit::ThemeService::registered()->getGreen()
                                           : QColor(0x4C, 0xAF, 0x50);
}

// Linear mix per channel: amount 0 gives a and 1 gives b, so 0.2 and 0.6 at 0.5 give 0.4. Alpha is
// not passed on, which makes the result opaque even for translucent inputs.
QColor blend(const QColor &a, const QColor &b, double amount)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * amount),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * amount));
}

// Every status gets the same 16 pixel box, with 14 pixels left inside the margins, so titles line
// up whichever icon is shown. The box has no parent yet; the layout it is added to takes it over.
QWidget *statusIcon(PlanStepStatus status)
{
    const auto &scheme = currentTheme().app.scheme;
    auto *box = new QWidget;
    box->setFixedSize(16, 16);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(1, 1, 1, 1);
    switch (status) {
    case PlanStepStatus::pending:
        layout->addWidget(new kit::IconGlyph(
            kit::icons::circle, kit::withOpacityScaled(scheme.onSurface, 0.45), 14));
        break;
    case PlanStepStatus::inProgress: {
        auto *spinner =
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, 2.0, scheme.primary);
        spinner->setFixedSize(14, 14);
        layout->addWidget(spinner);
        break;
    }
    case PlanStepStatus::completed:
        layout->addWidget(new kit::IconGlyph(kit::icons::check, green(), 14));
        break;
    }
    return box;
}

// The bottom margin of 10 is the gap between steps, since the columns holding the rows use zero
// spacing.
QWidget *stepRow(const PlanStep &step, bool muted)
{
    const auto &theme = currentTheme();
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(10);
    // The stretch keeps the icon at the top beside the title's first line when the title wraps,
    // and the 2 pixel margin lowers it towards the middle of that line.
    auto *iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 2, 0, 0);
    iconColumn->addWidget(statusIcon(step.status));
    iconColumn->addStretch(1);
    layout->addLayout(iconColumn);
    // muted wins over the status: finished steps are drawn at 0.55, waiting ones at 0.65 and the
    // running one at full strength.
    const double opacity = muted ? 0.55 : step.status == PlanStepStatus::pending ? 0.65 : 1.0;
    layout->addWidget(makeSurfaceLabel(step.title, theme.app.text.bodySmall, opacity), 1);
    return row;
}

} // namespace

PlanProgressBar::PlanProgressBar(std::vector<PlanStepStatus> segments, QWidget *parent)
    : QWidget(parent)
    , m_segments(std::move(segments))
{
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The animation exists only if some segment is in progress, so a bar without one never asks
    // for repaints. animation() is null in that case.
    if (std::ranges::find(m_segments, PlanStepStatus::inProgress) != m_segments.end())
        m_animation = new ClockAnimation(this, runtime::Milliseconds(1800), [this] { update(); });
}

void PlanProgressBar::paintEvent(QPaintEvent *)
{
    // Also guards the division by the segment count below.
    if (m_segments.empty())
        return;
    const auto &scheme = currentTheme().app.scheme;
    // A theme may leave surfaceContainerHigh unset; blending with an invalid colour would darken
    // the bar, so surface is used instead.
    const QColor high =
        scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double count = static_cast<double>(m_segments.size());
    // The gaps are taken off before dividing. At width 120 with 4 segments this is (120 - 9) / 4 =
    // 27.75, so segments start every 30.75 pixels and the last one ends at 120.
    const double segmentWidth = (width() - segmentGap * (count - 1)) / count;
    const double radius = height() / 2.0;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const QRectF box(
            static_cast<double>(i) * (segmentWidth + segmentGap), 0, segmentWidth, height());
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        painter.save();
        // The clip gives the plain rectangles their round ends and hides the part of the running
        // band that lies outside its segment.
        painter.setClipPath(shape);
        switch (m_segments[i]) {
        case PlanStepStatus::completed:
            painter.fillRect(box, blend(scheme.surface, high, 0.5));
            painter.fillRect(box, green());
            break;
        case PlanStepStatus::pending:
            // An opaque base goes first because the tint over it is translucent and would
            // otherwise let the card show through.
            painter.fillRect(box, blend(scheme.surface, high, 0.35));
            painter.fillRect(box, kit::withOpacityScaled(scheme.onSurface, 0.18));
            break;
        case PlanStepStatus::inProgress: {
            painter.fillRect(box, blend(scheme.surface, high, 0.7));
            // An indeterminate run: a band a third of the segment wide sweeping across it.
            const double t = m_animation ? m_animation->value() : 0.0;
            const double band = box.width() / 3.0;
            // The band starts fully outside on the left and leaves fully on the right. In a
            // segment 30 wide the band is 10, so its left edge runs from -10 at t = 0 through 10
            // at t = 0.5 to 30 at t = 1, relative to the segment.
            const double left = box.left() - band + t * (box.width() + band);
            painter.setBrush(scheme.primary);
            painter.drawRoundedRect(QRectF(left, 0, band, height()), radius, radius);
            break;
        }
        }
        // Drops this segment's clip and brush so that neither carries over to the next one.
        painter.restore();
    }
}

AgentPlanProgressHeader::AgentPlanProgressHeader(std::vector<PlanStep> steps,
                                                 bool isExecuting,
                                                 std::function<void()> onDismiss,
                                                 QWidget *parent)
    : QWidget(parent)
    , m_steps(std::move(steps))
    , m_isExecuting(isExecuting)
    , m_onDismiss(std::move(onDismiss))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_titleRow = buildTitleRow();
    column->addWidget(m_titleRow);
    // Holds only m_details, which lets rebuild swap the lower part without touching the title row.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body);
    m_card = new display_blocks::TavroloAdaptiveCard(content, {.padding = 0, .margin = 0});
    m_card->setObjectName(QStringLiteral("agent_plan_header"));
    outer->addWidget(m_card);
    // Goes through sync so that a plan that is already complete and idle starts collapsed. The
    // steps are passed by value, so assigning them back to m_steps works on a copy.
    sync(m_steps, m_isExecuting);
}

// Fills the member pointers that rebuild later writes to, so it has to run before the first
// rebuild.
QWidget *AgentPlanProgressHeader::buildTitleRow()
{
    const auto &theme = currentTheme();
    const QColor onSurface = theme.app.scheme.onSurface;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("agent_plan_toggle"));
    row->setCursor(Qt::PointingHandCursor);
    // A plain QWidget has no clicked signal, so the header watches the row's mouse events itself
    // in eventFilter.
    row->installEventFilter(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(0);
    m_expandedIcon =
        new kit::IconGlyph(kit::icons::chevronDown, kit::withOpacityScaled(onSurface, 0.6), 16);
    m_collapsedIcon =
        new kit::IconGlyph(kit::icons::chevronRight, kit::withOpacityScaled(onSurface, 0.6), 16);
    // Both chevrons stay in the layout and rebuild shows one of them, which avoids creating icons
    // on each toggle.
    layout->addWidget(m_expandedIcon);
    layout->addWidget(m_collapsedIcon);
    layout->addSpacing(8);
    layout->addWidget(
        makeSurfaceLabel(planTitle(), theme.app.text.labelMedium.withWeight(600), 1.0));
    layout->addStretch(1);
    // Starts empty; rebuild sets the text from the current progress.
    m_count = makeSurfaceLabel(QString(), theme.app.text.bodySmall, 0.75);
    m_count->setWordWrap(false);
    m_count->setObjectName(QStringLiteral("agent_plan_progress_label"));
    layout->addWidget(m_count);
    layout->addSpacing(8);
    m_doneCheck = new kit::IconGlyph(kit::icons::check, green(), 14);
    m_doneSpace = new QWidget;
    m_doneSpace->setFixedSize(14, 14);
    layout->addWidget(m_doneCheck);
    layout->addWidget(m_doneSpace);
    layout->addSpacing(8);
    auto *close = new kit::TavroloIconButton(kit::icons::close,
                                             kit::IconButtonFrame::Borderless,
                                             {.onPressed =
                                                  [this] {
                                                      // Calling an empty std::function throws, so a header
                                                      // created without a dismiss handler has to skip the
                                                      // call. The header does not hide itself here.
                                                      if (m_onDismiss)
                                                          m_onDismiss();
                                                  },
                                              .tooltip = l10n::L10n::pick(u"Close", u"Sulje"),
                                              .iconSize = 16,
                                              .color = kit::withOpacityScaled(onSurface, 0.6)});
    close->setObjectName(QStringLiteral("agent_plan_close"));
    layout->addWidget(close);
    return row;
}

void AgentPlanProgressHeader::sync(std::vector<PlanStep> steps, bool isExecuting)
{
    m_steps = std::move(steps);
    m_isExecuting = isExecuting;
    // Has to precede the collapse check, which would otherwise judge the previous steps.
    m_progress = planProgress(m_steps);
    // A plan that completes while still executing stays open until a sync reports that execution
    // stopped. m_autoCollapsed is never reset, so if the user reopens the card, later syncs leave
    // it open, even when they bring a different plan.
    if (!m_autoCollapsed && m_progress.isComplete() && !m_isExecuting) {
        m_expanded = false;
        m_autoCollapsed = true;
    }
    rebuild();
}

void AgentPlanProgressHeader::toggleExpanded()
{
    m_expanded = !m_expanded;
    rebuild();
}

// Only a left-button release on the title row toggles, and returning true ends that event's
// handling. Everything else goes on to the base class.
bool AgentPlanProgressHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_titleRow && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AgentPlanProgressHeader::rebuild()
{
    // With no steps, a header inside a parent stays visible itself and only its card is hidden; a
    // top-level one is hidden entirely.
    setVisible(!m_steps.empty() || !isWindow());
    m_card->setVisible(!m_steps.empty());
    const QString count = planCountText(m_progress);
    m_count->setText(count);
    m_expandedIcon->setVisible(m_expanded);
    m_collapsedIcon->setVisible(!m_expanded);
    m_doneCheck->setVisible(m_progress.isComplete());
    m_doneSpace->setVisible(!m_progress.isComplete());

    // Deleting the widget also removes it from m_body and destroys its children, so pointers to
    // the bar or the step rows do not survive a sync or toggle. On the first call m_details is
    // null and the delete does nothing. The title row lies outside it, so the row that was clicked
    // is kept.
    delete m_details;
    m_details = new QWidget;
    auto *column = new QVBoxLayout(m_details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar does not depend on m_expanded: a collapsed card still shows it until the plan is
    // complete.
    if (!m_progress.isComplete() && !m_steps.empty()) {
        std::vector<PlanStepStatus> segments;
        for (const PlanStep &step : m_steps)
            segments.push_back(step.status);
        auto *bar = new PlanProgressBar(std::move(segments));
        bar->setObjectName(QStringLiteral("agent_plan_progress_bar"));
        // The bar is painted without any text, so assistive tools are given the count instead.
        bar->setAccessibleName(count);
        auto *barBox = new QHBoxLayout;
        barBox->setContentsMargins(12, 0, 12, 8);
        barBox->addWidget(bar);
        column->addLayout(barBox);
    }
    if (m_expanded && !m_steps.empty())
        column->addWidget(buildSteps());
    m_body->addWidget(m_details);
}

// Regroups the steps by status but keeps plan order within each group. For A waiting, B finished
// and C running, the result is B in the finished section, then C, then A.
QWidget *AgentPlanProgressHeader::buildSteps() const
{
    const auto &theme = currentTheme();
    auto *steps = new QWidget;
    auto *column = new QVBoxLayout(steps);
    // The bar's box already leaves 8 pixels beneath it. A complete plan has no bar, so the steps
    // bring that gap themselves.
    column->setContentsMargins(12, m_progress.isComplete() ? 8 : 0, 12, 10);
    column->setSpacing(0);
    // Skipped when nothing is finished, so no heading appears over an empty group.
    if (m_progress.completed > 0) {
        auto *section = new QWidget;
        section->setObjectName(QStringLiteral("agent_plan_completed_section"));
        auto *sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 0, 0, 0);
        sectionColumn->setSpacing(0);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(6);
        titleRow->addWidget(
            new kit::IconGlyph(kit::icons::check, kit::withOpacityScaled(green(), 0.8), 12));
        titleRow->addWidget(makePlainLabel(tasksDoneText(m_progress.completed),
                                           theme.app.text.bodySmall.withWeight(500),
                                           kit::withOpacityScaled(green(), 0.9)),
                            1);
        sectionColumn->addLayout(titleRow);
        sectionColumn->addSpacing(6);
        for (const PlanStep &step : m_steps) {
            if (step.status == PlanStepStatus::completed)
                sectionColumn->addWidget(stepRow(step, true));
        }
        column->addWidget(section);
    }
    // The list's order is the display order: running steps come before waiting ones. Finished
    // steps are left out because the section above holds them.
    for (const PlanStepStatus status : {PlanStepStatus::inProgress, PlanStepStatus::pending}) {
        for (const PlanStep &step : m_steps) {
            if (step.status == status)
                column->addWidget(stepRow(step, false));
        }
    }
    return steps;
}

} // namespace tavrolo::agent_chat
