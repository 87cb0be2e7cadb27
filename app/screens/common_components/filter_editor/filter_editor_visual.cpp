/*
 * Builds the row or column in which a filter is edited: metric picker, comparison, value field and
 * an add button that appears when the filter can be added. The inputs do not change each other;
 * they pass user actions to the controller, which holds the state. Its changed signal leads to
 * sync, which writes that state back into the widgets and then opens, refreshes or closes the
 * suggestion card. Text replaced by the controller comes back through a separate signal. Keys in
 * the value field reach the controller through the event filter.
 */
#include "screens/common_components/filter_editor/filter_editor_visual.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/filter_editor/filter_input_controller.h"
#include "screens/common_components/filter_editor/filter_suggestion_list.h"
#include "screens/common_components/metric_picker/metric_popover.h"
#include "screens/common_components/metric_picker/querable_metrics_dropdown.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/size_reveal.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavrolo::filter_editor {

using widget_spec::QuerableItemFilterComparison;

namespace {

using ComparisonDropdown = kit::TavroloDropdownButton<QuerableItemFilterComparison>;

std::vector<QuerableItemFilterComparison> allComparisons()
{
    using C = QuerableItemFilterComparison;
    return {
        C::LessThan, C::MoreThan, C::Equal, C::NotEqual, C::LessThanOrEqual, C::MoreThanOrEqual};
}

} // namespace

FilterEditorVisual::FilterEditorVisual(FilterEditorVisualController::FilterCreated onFilterCreated,
                                       std::optional<widget_spec::TavroloFilter> initialFilter,
                                       int width,
                                       FilterValueLookup valueLookup,
                                       bool mobile,
                                       QWidget *parent)
    : QWidget(parent)
    , m_controller(new FilterEditorVisualController(
          std::move(onFilterCreated), std::move(valueLookup), std::move(initialFilter), this))
    , m_width(width)
{
    metric_picker::MetricDropdownOptions pickerOptions;
    // A metric the catalogue does not know leaves the picker without a selection.
    if (const auto *entry = metric_query::kQueryableMetrics().find(m_controller->metric()))
        pickerOptions.selectedMetric = *entry;
    pickerOptions.showLabel = mobile;
    // Beside the other inputs the picker gets a third of the editor's width, for example 160 of
    // 480.
    pickerOptions.width = mobile ? 0 : width / 3;
    pickerOptions.onMetricSelected = [this](const metric_query::TavroloQuerableMetric &metric) {
        m_controller->selectMetric(metric.variable);
    };
    auto *picker = new metric_picker::QuerableMetricsDropdown2(pickerOptions, nullptr, nullptr);
    auto *comparison = new ComparisonDropdown(
        {.value = m_controller->comparison(),
         .onChanged =
             [this](const QuerableItemFilterComparison &c) { m_controller->selectComparison(c); },
         .items = allComparisons(),
         .itemLabel =
             [](const QuerableItemFilterComparison &c) {
                 return widget_spec::getQuerableItemFilterComparisonString(c);
             }});
    comparison->setFixedWidth(70);
    m_comparison = comparison;
    m_value = new kit::TavroloDenseTextField(
        {.field = {
             .text = m_controller->valueText(),
             .label = m_controller->takesValueList() ? QStringLiteral("Values (comma-separated)")
                                                     : QStringLiteral("Value"),
             .onChanged = [this](const QString &text) { m_controller->editValueText(text); },
             .onSubmitted = [this](const QString &) { m_controller->validateAndCreateFilter(); }}});
    // The filter sees keys before the field does. It calls lineEdit(), which reads m_value, so it
    // can be installed only once m_value is set.
    lineEdit()->installEventFilter(this);
    m_addReveal =
        new kit::SizeReveal(new kit::TavroloIconButton(
                                kit::icons::plus,
                                kit::IconButtonFrame::Borderless,
                                {.onPressed = [this] { m_controller->validateAndCreateFilter(); },
                                 .tooltip = m_controller->addTooltip()}),
                            Qt::Horizontal);
    // Starts hidden; the sync() at the end of the constructor reveals it if the initial filter can
    // already be added.
    m_addReveal->setRevealed(false, false);
    QBoxLayout *layout = mobile ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                                : static_cast<QBoxLayout *>(new QHBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(mobile ? 16 : 8);
    layout->addWidget(picker);
    layout->addWidget(comparison);
    // The value field takes the room the other parts leave.
    layout->addWidget(m_value, 1);
    layout->addWidget(m_addReveal, 0, mobile ? Qt::AlignRight : Qt::Alignment());
    connect(m_controller, &FilterEditorVisualController::changed, this, [this] { sync(); });
    // Kept apart from changed, so that ordinary updates do not touch the text or the cursor while
    // the user types.
    connect(m_controller, &FilterEditorVisualController::valueTextReplaced, this, [this] {
        // setText() clears the selection and the undo history, so it is skipped when the field
        // already shows the text. The cursor goes to the end either way.
        if (lineEdit()->text() != m_controller->valueText())
            lineEdit()->setText(m_controller->valueText());
        lineEdit()->setCursorPosition(int(m_controller->valueText().size()));
    });
    // Brings the new widgets in line with the controller's starting state, as no signal has
    // announced it.
    sync();
}

QLineEdit *FilterEditorVisual::lineEdit() const
{
    // The callers use the result without a null check, so the editor of m_value has to be a
    // QLineEdit.
    return qobject_cast<QLineEdit *>(m_value->editor());
}

void FilterEditorVisual::sync()
{
    // The constructor stores a ComparisonDropdown in m_comparison, and this cast relies on it.
    // Another widget type there needs a change here too.
    auto *comparison = static_cast<ComparisonDropdown *>(m_comparison);
    comparison->setValue(m_controller->comparison());
    // No comparison can be chosen until a metric is set.
    comparison->setEnabled(!m_controller->metric().isEmpty());
    const bool list = m_controller->takesValueList();
    lineEdit()->setPlaceholderText(list ? QStringLiteral("e.g., value1, value2")
                                        : QStringLiteral("Enter value"));
    m_value->setErrorText(m_controller->errorText());
    m_addReveal->setRevealed(m_controller->canAddFilter());
    syncSuggestions();
}

void FilterEditorVisual::syncSuggestions()
{
    // A running load counts as well, so the card can open before the first values arrive. Without
    // focus in the field no card is wanted, even if there are values.
    const bool wanted = (m_controller->isLoading() || !m_controller->shownValues().isEmpty())
                        && lineEdit()->hasFocus();
    kit::OverlayHost *host = kit::OverlayHost::of(this);
    if (!wanted) {
        if (m_suggestionSurface)
            host->dismiss(m_suggestionSurface);
        return;
    }
    // An open card is kept, and only its rows, button and position are refreshed below. Rebuilding
    // it on each change would also move the focus each time.
    if (!m_suggestionSurface) {
        const auto [card, column, list] = makeSuggestionCard(
            this, [this](const QString &value) { m_controller->selectSuggestion(value); });
        m_suggestions = list;
        m_loadMore = new kit::TavroloTextButton(
            QStringLiteral("Load more..."),
            {.onPressed = [this] { m_controller->loadMoreSuggestions(); }});
        column->addWidget(m_loadMore);
        m_suggestionSurface = card;
        // Copied so that the placement callback holds just the number and not this editor.
        const int width = m_width;
        // The widget's address in the group name keeps two editors alive at the same time in
        // separate groups.
        host->open(card,
                   {.barrierColor = Qt::transparent,
                    .dismissible = true,
                    .group = QStringLiteral("filter-visual-%1").arg(quintptr(this)),
                    .place =
                        [width](const kit::PlacementInput &input) {
                            // The card is as wide as the field, but at least 200 and never wider
                            // than the editor's width. With a width of 600, a field of 320 gives
                            // 320 and one of 150 gives 200; with a width of 180 both give 180. The
                            // height follows the content up to 240.
                            const QRect anchor = input.anchor.value_or(QRect());
                            return kit::placeUnderAnchor(
                                anchor,
                                QSize(std::min(width, std::max(anchor.width(), 200)),
                                      std::min(input.surfaceHint.height(), 240)),
                                input.area);
                        },
                    .anchor = m_value});
        // The host focuses a new surface; typing goes on in the field.
        lineEdit()->setFocus(Qt::OtherFocusReason);
    }
    m_suggestions->suggestionModel()->setSuggestions(
        m_controller->shownValues(), false, m_controller->highlightedIndex());
    m_loadMore->setVisible(m_controller->hasMore());
    // New rows or a toggled button can change the height the card asks for, so it has to be placed
    // again.
    host->relayout();
}

bool FilterEditorVisual::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keys without a mapping go on to the field as normal input. For a mapped key, repeats
            // from holding it down are swallowed, so it acts once per press; otherwise the
            // controller's answer decides whether the field still gets it.
            if (const auto fieldKey = filterFieldKeyFor(key->key()))
                return key->isAutoRepeat() || m_controller->handleKey(*fieldKey);
        } else if (event->type() == QEvent::FocusIn) {
            // Queued so that the focus change is finished first: syncSuggestions() reads the focus
            // and may open a card and set the focus itself.
            QMetaObject::invokeMethod(
                this, [this] { syncSuggestions(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavrolo::filter_editor
