/*
 * Builds one section of a lane and holds the helpers that lanes and sections share: the delete
 * flow, the add buttons, small texts and edit edges. The constructor fits each slot to the lane,
 * groups the slots into rows and asks the place provider for the widget of each. Edits leave
 * through the shared callbacks, and the section itself changes no dashboard data. Deletion runs as
 * a coroutine, because it may have to wait for a dialog.
 */
#include "ui_kit/lanes/dashboard_section_widget_ui.h"

#include "runtime/tasks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/text_style.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/lanes/lane_deletion.h"
#include "ui_kit/lanes/lane_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::lanes {

namespace {

constexpr char16_t describeGlyph = 0xE4F0;
constexpr char16_t deleteGlyph = 0xE18E;

// The parameters are taken by value because the coroutine frame must own them across the wait;
// references could dangle once the caller has returned.
QCoro::Task<void> runDeletion(QPointer<QWidget> context,
                              LaneDeletion plan,
                              std::shared_ptr<const LaneDashboardCallbacks> callbacks,
                              std::function<void(const LaneDashboardCallbacks &)> forget)
{
    if (plan.asksFirst) {
        // The guarded pointer turns null when the widget is destroyed; with no parent left for the
        // dialog, nothing is deleted.
        if (!context)
            co_return;
        const auto confirmed =
            co_await kit::TavroloDialog::confirmDestructive(context, plan.title, plan.message);
        // A dialog that ends without an answer counts as a refusal. From here on the context
        // widget is not used again, so a confirmed deletion goes through even if the section was
        // rebuilt meanwhile.
        if (!confirmed.value_or(false))
            co_return;
    }
    // A placeholder is dropped through forget alone, and the widget loop below is not reached.
    if (plan.forgetsPlaceholder) {
        forget(*callbacks);
        co_return;
    }
    for (const QString &id : plan.widgetIds) {
        if (callbacks->onRemoveWidget)
            callbacks->onRemoveWidget(id);
    }
}

} // namespace

// Returns without waiting for the outcome, so callers must not assume that anything has been
// deleted yet.
void startDeletion(QWidget *context,
                   LaneDeletion plan,
                   std::shared_ptr<const LaneDashboardCallbacks> callbacks,
                   std::function<void(const LaneDashboardCallbacks &)> forget)
{
    runtime::fireAndForget(
        runDeletion(context, std::move(plan), std::move(callbacks), std::move(forget)),
        QStringLiteral("lane deletion"));
}

void paintEditEdges(QWidget &widget, const QRect &area, DashedEdges edges)
{
    QPainter painter(&widget);
    QColor color = kit::ThemeService::current().app.scheme.outline;
    color.setAlphaF(0.3f);
    // The dashes are computed from an origin at 0,0, so the painter is moved to the area's corner
    // first.
    painter.translate(area.topLeft());
    paintDashedEdges(painter, area.size(), color, edges);
}

QLabel *makeSmallBodyText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps the label from interpreting markup in the string.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    const auto &theme = kit::ThemeService::current().app;
    label->setFont(theme.text.bodySmall.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.scheme.onSurfaceVariant);
    label->setPalette(palette);
    return label;
}

QWidget *makeDeleteIcon(const QString &tooltip, std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new kit::TavroloIconButton(kit::Icon{deleteGlyph},
                                              kit::IconButtonFrame::Borderless,
                                              {.onPressed = std::move(onPressed),
                                               .tooltip = tooltip,
                                               .iconSize = 16,
                                               .destructive = true},
                                              parent);
    // The tooltip doubles as the object name, so changing its wording also changes the name the
    // button is found by.
    button->setObjectName(tooltip);
    return button;
}

// Builds a new row on each call, since a section may show it twice: in the top bar and below its
// cards. Both rows report the same lane and section index.
QWidget *makeSectionAddButtons(int laneIndex,
                               int sectionIndex,
                               const LaneBuildContext &context,
                               QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const auto callbacks = context.callbacks;
    // The assistant's creator is given only while the assistant is there.
    if (callbacks->aiWidgetCreatorBuilder) {
        auto *describe = new kit::TavroloOutlinedIconButton(
            kit::Icon{describeGlyph},
            {.onPressed =
                 [callbacks, laneIndex, sectionIndex] {
                     // Tested again at press time because the callbacks are shared and the builder
                     // may have been cleared since the button was made.
                     if (callbacks->aiWidgetCreatorBuilder)
                         delete callbacks->aiWidgetCreatorBuilder(laneIndex, sectionIndex, true);
                 },
             .label = QStringLiteral("Describe new widget"),
             .borderColor = kit::getTavroloAiRed(kit::ThemeService::current().brightness())},
            row);
        describe->setObjectName(QStringLiteral("describeNewWidget"));
        layout->addWidget(describe);
    }
    auto *manual = new kit::TavroloOutlinedIconButton(
        kit::icons::plus,
        {.onPressed =
             [callbacks, laneIndex, sectionIndex] {
                 if (callbacks->onAddWidget)
                     callbacks->onAddWidget(laneIndex, sectionIndex, false);
             },
         .label = QStringLiteral("Add widget manually")},
        row);
    manual->setObjectName(QStringLiteral("addWidgetManually"));
    manual->setFixedWidth(200);
    layout->addWidget(manual);
    // Keeps the buttons at the left when the row is wider than they need.
    layout->addStretch(1);
    return row;
}

// Lays out the edit bar, then the content. Section and context are copied for later deletion and
// painting, while places is used during construction alone. The context's widgets must not be null
// when the section has slots.
DashboardSectionWidgetUI::DashboardSectionWidgetUI(const DashboardSection &section,
                                                   const LaneBuildContext &context,
                                                   const SlotPlaceProvider &places,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_section(section)
    , m_context(context)
{
    setObjectName(QStringLiteral("laneSection:%1:%2").arg(section.laneIndex).arg(section.index));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const bool editing = context.isEditing;
    if (editing) {
        auto *bar = new QWidget(this);
        auto *barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(8, 8, 8, 0);
        barLayout->setSpacing(8);
        // Either branch fills the space left of the delete icon, which therefore stays at the
        // right end of the bar.
        if (!context.isStacked)
            barLayout->addWidget(
                makeSectionAddButtons(section.laneIndex, section.index, context, bar), 1);
        else
            barLayout->addStretch(1);
        barLayout->addWidget(makeDeleteIcon(
            QStringLiteral("Delete section"), [this] { requestDelete(); }, bar));
        column->addWidget(bar);
    }

    auto *content = new QWidget(this);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(0);
    if (section.widgets.empty()) {
        rows->addWidget(makeSmallBodyText(QStringLiteral("No widgets in this section"), content));
    } else {
        // All slots are fitted before rows are formed, because fitting can change a slot's size
        // and the size decides which slots share a row.
        std::vector<DashboardSectionWidget> shown;
        shown.reserve(section.widgets.size());
        for (const DashboardSectionWidget &slot : section.widgets) {
            // A slot whose widget is not found still gets a place; it is fitted without a view.
            const auto *spec = findWidget(*context.widgets, slot.widgetId);
            shown.push_back(fitToSlot(slot,
                                      spec ? std::optional(spec->view()) : std::nullopt,
                                      context.laneWidth,
                                      editing));
        }
        // Counts slots, not rows: two half cards in the first row get 0 and 1, and a full card in
        // the next row gets 2.
        int position = 0;
        for (const SlotRow &row : sectionRows(shown)) {
            auto *line = new QHBoxLayout;
            line->setSpacing(static_cast<int>(LaneMetrics::rowGap));
            line->addWidget(
                places(row.first, section.laneIndex, section.index, position++), 1, Qt::AlignTop);
            // A half card without a partner is followed by an equal stretch, so it keeps about
            // half of the row instead of growing across it.
            if (row.second)
                line->addWidget(places(*row.second, section.laneIndex, section.index, position++),
                                1,
                                Qt::AlignTop);
            else if (row.first.size == LaneWidgetSize::Half)
                line->addStretch(1);
            rows->addLayout(line);
            rows->addSpacing(static_cast<int>(LaneMetrics::rowGap));
        }
        // This second set of add buttons spares a scroll back up past the cards; an empty section
        // has just the set in its bar.
        if (editing && !context.isStacked) {
            rows->addSpacing(12);
            rows->addWidget(
                makeSectionAddButtons(section.laneIndex, section.index, context, content));
        }
    }
    column->addWidget(content);
    // This margin must match the 8 pixels that paintEvent takes off the bottom.
    column->addSpacing(8);
}

// The indexes are copied into the handler, which may run after this widget has been replaced. They
// identify the section to the owner when it is an empty placeholder; otherwise the plan's widget
// ids are used.
void DashboardSectionWidgetUI::requestDelete()
{
    const int lane = m_section.laneIndex;
    const int index = m_section.index;
    startDeletion(this,
                  planSectionDeletion(m_section, *m_context.widgets),
                  m_context.callbacks,
                  [lane, index](const LaneDashboardCallbacks &callbacks) {
                      if (callbacks.onRemoveEmptySection)
                          callbacks.onRemoveEmptySection(lane, index);
                  });
}

void DashboardSectionWidgetUI::paintEvent(QPaintEvent * /*event*/)
{
    // The margin below the section stays outside its edges.
    if (m_context.isEditing)
        paintEditEdges(*this, rect().adjusted(0, 0, 0, -8), DashedEdges::TopAndBottom);
}

} // namespace tavrolo::lanes
