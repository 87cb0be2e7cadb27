/*
 * Lays out a form for a new limit above a divider and one tile per existing limit. Input goes to
 * the list controller, whose stateChanged leads either to a requested rebuild or to an in-place
 * update of the field and tile titles. Tiles address limits by position, so the numbers captured
 * in their buttons belong to the list they were built from. Editing an existing limit happens in a
 * dialog run by a detached coroutine, which finally tells the controller to save or to cancel.
 */
#include "screens/common_components/metric_picker/graph_limits_sheet.h"

#include "runtime/tasks.h"
#include "screens/common_components/metric_picker/graph_limit_controls.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "ui_kit/kit/choice/hsv_color_picker.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrolo::metric_picker {
namespace {

QLabel *
makeLabel(const QString &text, const kit::TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(style.font());
    // HexArgb keeps the alpha channel, which the default QColor name would lose: half-transparent
    // black becomes #80000000, the form Qt style sheets read with alpha first.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name(QColor::HexArgb)));
    return label;
}

QWidget *makeDivider(QWidget *parent)
{
    return kit::makeFilledDivider(kit::ThemeService::current().app.scheme.outlineVariant, parent);
}

kit::TavroloDialogOptions<bool> editDialogOptions()
{
    // The bool is the dialog's result: "Save" gives true and "Cancel" gives false, which
    // editLimit() maps to the matching controller call.
    kit::TavroloDialogOptions<bool> options;
    options.title = QStringLiteral("Edit Visualization");
    options.actions = std::vector<kit::TavroloDialogAction<bool>>{
        {QStringLiteral("Cancel"), false, kit::TavroloDialogActionStyle::Cancel},
        {QStringLiteral("Save"), true, kit::TavroloDialogActionStyle::Primary}};
    options.maxWidth = 800;
    return options;
}

/// The dialog's content: value and type reach the controller at once (the value after its
/// debounce), the colour only waits for "Save".
QWidget *makeEditContent(const QPointer<GraphLimitEditorController> &controller,
                         int index,
                         const GraphLimit &limit)
{
    // Created without a parent, because the dialog that will show it doesn't exist yet;
    // editLimit() passes it to show(). The callbacks below hold a QPointer because the content
    // isn't a child of the sheet and the controller may go first.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("editVisualization"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    kit::TavroloDenseTextFieldOptions value = limitValueFieldOptions(limitValueText(limit.value));
    value.field.validator = new QDoubleValidator();
    value.field.onChanged = [controller, index](const QString &text) {
        if (controller)
            controller->changeValue(index, text);
    };
    auto *valueField = new kit::TavroloDenseTextField(value, content);
    valueField->setObjectName(QStringLiteral("editLimitValue"));
    layout->addWidget(valueField);
    layout->addWidget(makeLimitTypeDropdown(
        limit.type,
        QStringLiteral("Type"),
        [controller, index](const LimitType &type) {
            if (controller)
                controller->changeType(index, type);
        },
        content));
    // Picks go to pickLimitColor(), apart from the calls for value and type, so that the colour
    // can wait for the decision taken when the dialog closes. The picker gets its parent from the
    // layout it is added to.
    auto *picker = new kit::HsvColorPicker({.initial = limit.color,
                                            .showAlpha = true,
                                            .onChanged = [controller, index](ArgbColor picked) {
                                                if (controller)
                                                    controller->pickLimitColor(index, picked);
                                            }});
    picker->setObjectName(QStringLiteral("limitColorPicker"));
    layout->addWidget(picker);
    return content;
}

} // namespace

// Used both when a tile is built and when syncNewValue() refreshes it, so the two paths can't
// drift apart in wording.
QString limitTileTitle(const GraphLimit &limit)
{
    return QStringLiteral("Value: ") + limitValueText(limit.value);
}

QString limitTileSubtitle(const GraphLimit &limit)
{
    return QStringLiteral("Type: ") + limitTypeText(limit.type);
}

GraphLimitsSheet::GraphLimitsSheet(std::vector<GraphLimit> limits,
                                   GraphLimitEditorController::ChangeCallback onChanged,
                                   QWidget *parent)
    : QWidget(parent)
    , m_controller(new GraphLimitEditorController(
          std::move(limits), std::move(onChanged), runtime::Clock::shared(), this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("graphLimitsSheet"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    // The three compared parts are those that need new widgets. The rebuild is only requested,
    // since the signal can arrive from inside a tile button's or dropdown's callback and rebuild()
    // removes those widgets. Error text and typed value take the cheaper path.
    connect(m_controller, &GraphLimitEditorController::stateChanged, this, [this] {
        if (!sameLimitControls(m_shownLimits, m_controller->limits())
            || m_shownNewType != m_controller->newType()
            || m_shownNewColor != m_controller->newColor())
            scheduleRebuild();
        else
            syncNewValue();
    });
    rebuild();
}

void GraphLimitsSheet::rebuild()
{
    // The three shown values are recorded together before the widgets are made. If one were left
    // out, the next stateChanged would still see a difference and request another rebuild.
    m_shownNewType = m_controller->newType();
    m_shownNewColor = m_controller->newColor();
    m_shownLimits = m_controller->limits();
    kit::deleteLayoutItems(m_layout);
    m_layout->addWidget(makeNewLimitForm());
    m_layout->addWidget(makeDivider(this));
    // The tile gets its position in m_shownLimits, the sheet's own copy, so the reference holds
    // while the tile is built.
    for (int i = 0; i < static_cast<int>(m_shownLimits.size()); ++i)
        m_layout->addWidget(makeLimitTile(i, m_shownLimits[static_cast<std::size_t>(i)]));
    // Takes up the spare height, which keeps the form and tiles at the top instead of spread over
    // the sheet.
    m_layout->addStretch(1);
}

void GraphLimitsSheet::syncNewValue()
{
    if (!m_newValue)
        return;
    // Setting the text only on a difference leaves the field undisturbed while its content already
    // matches, as when the user is typing in it.
    if (m_newValue->text() != m_controller->newValueText())
        m_newValue->setText(m_controller->newValueText());
    m_newValue->setErrorText(m_controller->error());
    // A tile's value is the one thing that changes without a rebuild.
    const auto &limits = m_controller->limits();
    const auto titles = findChildren<QLabel *>(QStringLiteral("limitTileTitle"));
    for (QLabel *title : titles) {
        const int index = title->property("limitIndex").toInt();
        // The position was stored on the label when its tile was built. The range check keeps a
        // number past the end of the current list from being read: with two limits left, a label
        // with index 2 is skipped.
        if (index >= 0 && index < static_cast<int>(limits.size()))
            title->setText(limitTileTitle(limits[static_cast<std::size_t>(index)]));
    }
}

QWidget *GraphLimitsSheet::makeNewLimitForm()
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *form = new QWidget(this);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(makeLabel(QStringLiteral("Add New Visualization"),
                                app.text.titleMedium.withWeight(600),
                                app.scheme.onSurface,
                                form));

    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    kit::TavroloDenseTextFieldOptions value = limitValueFieldOptions(m_controller->newValueText());
    value.field.validator = new QDoubleValidator();
    // These callbacks can hold a plain this, unlike those of the dialogs: the form and its field
    // are children of the sheet and are destroyed with it.
    value.field.onChanged = [this](const QString &text) { m_controller->setNewValueText(text); };
    value.field.onSubmitted = [this](const QString &) { m_controller->addLimit(); };
    m_newValue = new kit::TavroloDenseTextField(value, form);
    m_newValue->setObjectName(QStringLiteral("newLimitValue"));
    // The error is set again on the new field because a rebuild discards the old one along with
    // the message it showed.
    m_newValue->setErrorText(m_controller->error());
    // The field has stretch 1 and the dropdown 0, so the field takes the free width. Top alignment
    // keeps their upper edges level when their heights differ.
    fields->addWidget(m_newValue, 1, Qt::AlignTop);
    fields->addWidget(makeLimitTypeDropdown(
                          m_controller->newType(),
                          QStringLiteral("Type"),
                          [this](const LimitType &type) { m_controller->setNewType(type); },
                          form),
                      0,
                      Qt::AlignTop);
    layout->addLayout(fields);
    layout->addWidget(makeLimitColorButton(
        m_controller->newColor(), [this] { openNewColorDialog(); }, form, true));
    auto *add = new kit::TavroloButton(QStringLiteral("Add Visualization"),
                                       {.onPressed = [this] { m_controller->addLimit(); },
                                        .icon = kit::icons::plus,
                                        .shrinkWrap = false},
                                       form);
    add->setObjectName(QStringLiteral("addVisualization"));
    layout->addWidget(add);
    return form;
}

QWidget *GraphLimitsSheet::makeLimitTile(int index, const GraphLimit &limit)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("limitTile"));
    tile->setMinimumHeight(64);
    auto *layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(makeLimitColorMark(limit.color, 24, 4, tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title =
        makeLabel(limitTileTitle(limit), app.text.bodyMedium, app.scheme.onSurface, tile);
    title->setObjectName(QStringLiteral("limitTileTitle"));
    // Lets syncNewValue() find the limit for this label. The same number is captured by the two
    // buttons, so a shift in positions needs new tiles: after tile 0 of three is removed, the
    // former 1 and 2 have to become 0 and 1.
    title->setProperty("limitIndex", index);
    texts->addWidget(title);
    texts->addWidget(
        makeLabel(limitTileSubtitle(limit), app.text.bodySmall, app.scheme.onSurfaceVariant, tile));
    layout->addLayout(texts, 1);
    layout->addWidget(new kit::TavroloIconButton(
        kit::icons::pencil,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, index] { editLimit(index); }, .tooltip = QStringLiteral("Edit")},
        tile));
    layout->addWidget(new kit::TavroloIconButton(
        kit::icons::trash,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, index] { m_controller->removeLimit(index); },
         .tooltip = QStringLiteral("Remove")},
        tile));
    return tile;
}

void GraphLimitsSheet::editLimit(int index)
{
    const auto &limits = m_controller->limits();
    // The index comes from a tile button and is checked against the controller's current list,
    // which may have become shorter since the tile was built.
    if (index < 0 || index >= static_cast<int>(limits.size()))
        return;
    // Controller, sheet, index and a copy of the limit are handed over as parameters, so they live
    // in the coroutine's frame. The copy fills the dialog even if the list changes after this
    // call.
    const QPointer<GraphLimitEditorController> controller(m_controller);
    runtime::fireAndForget(
        [](QPointer<GraphLimitEditorController> controller,
           QPointer<GraphLimitsSheet> self,
           int index,
           GraphLimit limit) -> QCoro::Task<void> {
            // Built before the await: options made inside a co_await expression are freed
            // twice by this compiler.
            QWidget *content = makeEditContent(controller, index, limit);
            const kit::TavroloDialogOptions<bool> options = editDialogOptions();
            const std::optional<bool> saved =
                co_await kit::TavroloDialog::show<bool>(self, content, options);
            // The sheet may have been destroyed during the wait and its controller with it, so the
            // pointer is tested again before use.
            if (!controller)
                co_return;
            // An empty result, with neither button's value, counts as a cancel. By now value and
            // type have already been sent to the controller, so this choice is about the picked
            // colour.
            if (saved.value_or(false))
                controller->saveLimitBeingEdited();
            else
                controller->cancelLimitBeingEdited();
        }(controller, this, index, limits[static_cast<std::size_t>(index)]),
        QStringLiteral("edit visualization"));
}

void GraphLimitsSheet::openNewColorDialog()
{
    // The dialog gets the current new-limit colour as its start. Picks go through the guarded
    // controller, so one arriving after the sheet is gone has no effect.
    const QPointer<GraphLimitEditorController> controller(m_controller);
    runtime::fireAndForget(
        [](QPointer<GraphLimitEditorController> controller,
           QPointer<GraphLimitsSheet> self,
           ArgbColor color) -> QCoro::Task<void> {
            // The sheet's new-limit colour has no save step: the picked colour stays.
            // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
            auto pick = [controller](ArgbColor picked) {
                if (controller)
                    controller->setNewColor(picked);
            };
            co_await showGraphLimitColorPickerDialog(self, color, std::move(pick));
        }(controller, this, m_controller->newColor()),
        QStringLiteral("new limit colour"));
}

} // namespace tavrolo::metric_picker
