/*
 * Draws a controller's limits as editable rows, or as one button that opens a sheet, and keeps a
 * snapshot of what it drew. The widgets report edits to the controller, whose stateChanged comes
 * back here. The handler compares the new state with the snapshot and either requests a rebuild or
 * just refreshes the field for a new value. The colour dialog and the sheet stay open across event
 * loop turns, so their callbacks hold guarded pointers to the controller.
 */
#include "screens/common_components/metric_picker/graph_limit_editor.h"

#include "runtime/tasks.h"
#include "screens/common_components/metric_picker/graph_limit_controls.h"
#include "screens/common_components/metric_picker/graph_limits_sheet.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/window_metrics.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

/// One row of the editor: its widget and the row layout the controls go in.
std::pair<QWidget *, QHBoxLayout *> makeEditorRow(const QString &name, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return {row, layout};
}

} // namespace

GraphLimitEditor::GraphLimitEditor(std::vector<GraphLimit> limits,
                                   GraphLimitEditorController::ChangeCallback onChanged,
                                   GraphLimitEditorLayout layout,
                                   QWidget *parent)
    : QWidget(parent)
    , m_layoutKind(layout)
    , m_controller(new GraphLimitEditorController(
          std::move(limits), std::move(onChanged), runtime::Clock::shared(), this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // A rebuild deletes the fields, and with them the focus and the cursor, so it is requested
    // only when something in the snapshot differs. Typing a new value changes just the text and
    // the error, which syncNewRow handles. The rebuild goes through m_rebuild instead of being
    // called here, because the signal often starts in a handler of one of the widgets it would
    // delete.
    connect(m_controller, &GraphLimitEditorController::stateChanged, this, [this] {
        if (m_shownNarrow != showsButton()
            || !sameLimitControls(m_shownLimits, m_controller->limits())
            || m_shownNewType != m_controller->newType()
            || m_shownNewColor != m_controller->newColor())
            scheduleRebuild();
        else
            syncNewRow();
    });
    // The first build can run directly, as no row exists yet whose handler could be running.
    rebuild();
}

void GraphLimitEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Made before it had its window, the editor follows the one it is shown in.
    kit::followFormFactor(this, &GraphLimitEditor::scheduleRebuild);
    // The constructor chose rows or button by the metrics it found then; the window the editor is
    // shown in may call for the other.
    if (m_shownNarrow != showsButton())
        scheduleRebuild();
}

void GraphLimitEditor::setLimits(std::vector<GraphLimit> limits)
{
    m_controller->setLimits(std::move(limits));
}

// With the Rows layout the window is not asked at all. The cast is there because this method is
// const while WindowMetrics::of is handed a non-const widget.
bool GraphLimitEditor::showsButton() const
{
    return m_layoutKind == GraphLimitEditorLayout::Adaptive
           && kit::WindowMetrics::of(const_cast<GraphLimitEditor *>(this))->isMobileSize();
}

void GraphLimitEditor::rebuild()
{
    // Everything the stateChanged handler compares is recorded in this method. A value that is
    // drawn but missing from the snapshot would not lead to a rebuild when it changes.
    m_shownNewType = m_controller->newType();
    m_shownNewColor = m_controller->newColor();
    kit::deleteLayoutItems(m_layout);
    // The field was among the items just deleted. It stays null in the narrow layout, which
    // syncNewRow checks for.
    m_newValue = nullptr;
    m_shownLimits = m_controller->limits();
    m_shownNarrow = showsButton();
    if (m_shownNarrow) {
        m_layout->addWidget(makeNarrowButton());
        return;
    }
    // Each row keeps its index for its callbacks. Adding, removing or moving a limit changes the
    // sequence of ids, which makes sameLimitControls false and gets the rows numbered afresh.
    for (int i = 0; i < static_cast<int>(m_shownLimits.size()); ++i)
        m_layout->addWidget(makeLimitRow(i, m_shownLimits[static_cast<std::size_t>(i)]));
    m_layout->addWidget(makeNewLimitRow());
}

void GraphLimitEditor::syncNewRow()
{
    if (!m_newValue)
        return;
    // Text the user types comes back here unchanged through setNewValueText; writing it again
    // could disturb the cursor, so only a differing text is set.
    if (m_newValue->text() != m_controller->newValueText())
        m_newValue->setText(m_controller->newValueText());
    m_newValue->setErrorText(m_controller->error());
}

QWidget *GraphLimitEditor::makeLimitRow(int index, const GraphLimit &limit)
{
    auto [row, layout] = makeEditorRow(QStringLiteral("limitRow"), this);
    kit::TavroloDenseTextFieldOptions value = limitValueFieldOptions(limitValueText(limit.value));
    // Called for each edit of the text; the controller waits for a pause before it applies the
    // value.
    value.field.onChanged = [this, index](const QString &text) {
        m_controller->changeValue(index, text);
    };
    value.width = 100;
    layout->addWidget(new kit::TavroloDenseTextField(value, row));
    layout->addWidget(makeLimitTypeDropdown(
        limit.type,
        QStringLiteral("type"),
        [this, index](const LimitType &type) { m_controller->changeType(index, type); },
        row));
    layout->addWidget(makeLimitColorButton(
        limit.color,
        [this, index, color = limit.color] {
            // The controller is a child of the editor, which can be destroyed while the dialog is
            // open; the guarded pointer is null from then on.
            const QPointer<GraphLimitEditorController> controller(m_controller);
            // The coroutine gets its values as parameters, not captures. Parameters are copied
            // into the coroutine frame, while captures live in the lambda object, a temporary that
            // is gone once this statement ends, long before the dialog closes.
            runtime::fireAndForget(
                [](QPointer<GraphLimitEditorController> controller,
                   QWidget *context,
                   int index,
                   ArgbColor color) -> QCoro::Task<void> {
                    // Named before the wait: g++ 12 destroys a lambda written inside a
                    // co_await twice.
                    auto pick = [controller, index](ArgbColor picked) {
                        // A pick changes only the controller's draft; the limit in the list keeps
                        // its colour until Save.
                        if (controller)
                            controller->pickLimitColor(index, picked);
                    };
                    const bool saved =
                        co_await showGraphLimitColorPickerDialog(context, color, std::move(pick));
                    // Checked again, as the controller may have gone during the wait.
                    if (!controller)
                        co_return;
                    // Save without a pick finds no draft and changes nothing. Any other ending
                    // drops the draft, so that a later save cannot apply it.
                    if (saved)
                        controller->saveLimitBeingEdited();
                    else
                        controller->cancelLimitBeingEdited();
                }(controller, this, index, color),
                QStringLiteral("limit colour"));
        },
        row));
    layout->addWidget(new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, index] { m_controller->removeLimit(index); },
         .tooltip = QStringLiteral("Remove visualization")},
        row));
    layout->addStretch(1);
    return row;
}

// Text, error, type and colour are all read from the controller, so a rebuild in the middle of an
// entry loses none of them.
QWidget *GraphLimitEditor::makeNewLimitRow()
{
    auto [row, layout] = makeEditorRow(QStringLiteral("newLimitRow"), this);
    kit::TavroloDenseTextFieldOptions value = limitValueFieldOptions(m_controller->newValueText());
    value.field.validator = new QDoubleValidator();
    value.field.onChanged = [this](const QString &text) { m_controller->setNewValueText(text); };
    // Enter and the plus button both end in addLimit, which reads the controller's text and not
    // the field's.
    value.field.onSubmitted = [this](const QString &) { m_controller->addLimit(); };
    value.width = 80;
    value.height = 32;
    // Kept as a member so that syncNewRow can update the field in place.
    m_newValue = new kit::TavroloDenseTextField(value, row);
    m_newValue->setObjectName(QStringLiteral("newLimitValue"));
    m_newValue->setErrorText(m_controller->error());
    layout->addWidget(m_newValue, 0, Qt::AlignTop);
    layout->addWidget(makeLimitTypeDropdown(
                          m_controller->newType(),
                          QStringLiteral("Type"),
                          [this](const LimitType &type) { m_controller->setNewType(type); },
                          row),
                      0,
                      Qt::AlignTop);
    layout->addWidget(makeLimitColorButton(
                          m_controller->newColor(),
                          [this] {
                              const QPointer<GraphLimitEditorController> controller(m_controller);
                              // The dialog hangs on the editor and not on the button: a pick that
                              // changes the new colour leads to a rebuild, which deletes this row
                              // while the dialog is still open.
                              const QPointer<GraphLimitEditor> self(this);
                              runtime::fireAndForget(
                                  [](QPointer<GraphLimitEditorController> controller,
                                     QPointer<GraphLimitEditor> self,
                                     ArgbColor color) -> QCoro::Task<void> {
                                      // Picks go straight to the new limit's colour, without the
                                      // draft that the existing rows use.
                                      auto pick = [controller](ArgbColor picked) {
                                          if (controller)
                                              controller->setNewColor(picked);
                                      };
                                      auto save = [controller] {
                                          if (controller)
                                              controller->saveLimitBeingEdited();
                                      };
                                      co_await showGraphLimitColorPickerDialog(
                                          self, color, std::move(pick), std::move(save));
                                  }(controller, self, m_controller->newColor()),
                                  QStringLiteral("new limit colour"));
                          },
                          row),
                      0,
                      Qt::AlignTop);
    layout->addWidget(new kit::TavroloIconButton(kit::icons::plus,
                                                 kit::IconButtonFrame::Bordered,
                                                 {.onPressed = [this] { m_controller->addLimit(); },
                                                  .tooltip = QStringLiteral("Add Visualization")},
                                                 row),
                      0,
                      Qt::AlignTop);
    layout->addStretch(1);
    return row;
}

// Counts the limits of the snapshot, so rebuild has to take it first. A changed count also changes
// the ids, which rebuilds the button with a new label.
QWidget *GraphLimitEditor::makeNarrowButton()
{
    const QString label = extraVisualizationsLabel(static_cast<int>(m_shownLimits.size()));
    auto *button = new kit::TavroloOutlinedIconButton(
        kit::icons::plus,
        {.onPressed = [this] { openLimitsSheet(); }, .label = label, .tooltip = label},
        this);
    button->setObjectName(QStringLiteral("extraVisualizationsButton"));
    return button;
}

// The sheet starts with a copy of the list and returns whole lists. Passing them to publish
// updates this editor and the host in the same way as an edit made in a row.
void GraphLimitEditor::openLimitsSheet()
{
    const QPointer<GraphLimitEditorController> controller(m_controller);
    runtime::fireAndForget(kit::TavroloDialog::showPageSheet<bool>(
                               this,
                               [controller]() -> QWidget * {
                                   // If the controller is gone by the time the sheet is built, it
                                   // starts with an empty list.
                                   return new GraphLimitsSheet(
                                       controller ? controller->limits()
                                                  : std::vector<GraphLimit>{},
                                       [controller](const std::vector<GraphLimit> &next) {
                                           if (controller)
                                               controller->publish(next);
                                       });
                               },
                               {.title = QStringLiteral("Extra Visualizations"),
                                .initialHeightRatio = 0.7,
                                .maxHeightRatio = 0.9}),
                           QStringLiteral("limits sheet"));
}

namespace {

kit::TavroloDialogOptions<bool> colorDialogOptions()
{
    kit::TavroloDialogOptions<bool> options;
    options.title = QStringLiteral("Select a color");
    // The second member of each action is the dialog's result, which decides between saving and
    // dropping the colour.
    options.actions = std::vector<kit::TavroloDialogAction<bool>>{
        {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
        {QStringLiteral("Save"), true, kit::TavroloDialogActionStyle::Primary}};
    options.maxWidth = 800;
    return options;
}

kit::HsvColorPicker *makeLimitColorPicker(ArgbColor current,
                                          std::function<void(ArgbColor)> onColorChanged)
{
    auto *picker = new kit::HsvColorPicker(
        {.initial = current, .showAlpha = true, .onChanged = std::move(onColorChanged)});
    picker->setObjectName(QStringLiteral("limitColorPicker"));
    return picker;
}

} // namespace

QCoro::Task<bool> showGraphLimitColorPickerDialog(QWidget *context,
                                                  ArgbColor current,
                                                  std::function<void(ArgbColor)> onColorChanged,
                                                  std::function<void()> onSave)
{
    const std::optional<bool> saved = co_await kit::TavroloDialog::show<bool>(
        context, makeLimitColorPicker(current, std::move(onColorChanged)), colorDialogOptions());
    // An empty result counts as Cancel. onSave is tested because calling an empty std::function
    // throws; it runs before the awaiting caller resumes.
    if (saved.value_or(false) && onSave)
        onSave();
    co_return saved.value_or(false);
}

} // namespace tavrolo::metric_picker
