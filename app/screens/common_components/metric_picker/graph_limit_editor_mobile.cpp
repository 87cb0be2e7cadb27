/*
 * Shows the limits as stacked settings groups and turns user input into calls on a controller that
 * owns the list and the open entry. The controller answers with stateChanged. The widget then
 * compares a snapshot of the state with the one its rows were built from, and either updates texts
 * in place or requests a full rebuild. Row callbacks carry a limit's id, not its position, so they
 * stay correct when the list shifts. The colour dialogs run as detached coroutines and reach the
 * controller through guarded pointers, since they can outlast the editor.
 */
#include "screens/common_components/metric_picker/graph_limit_editor_mobile.h"

#include "runtime/tasks.h"
#include "screens/common_components/metric_picker/graph_limit_controls.h"
#include "screens/common_components/metric_picker/graph_limit_editor.h"
#include "ui_kit/kit/form/ios_settings_section.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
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

constexpr kit::Icon openEntryIcon = kit::icons::pencil;
constexpr kit::Icon closeEntryIcon = kit::icons::chevronUp;
constexpr kit::Icon colorIcon{0xE12F};

/// One row of a settings group: its content with the group's inner margins.
QWidget *padded(QWidget *content, QWidget *parent, Qt::Alignment alignment = {})
{
    // The content may have been created with another parent; adding it to this row's layout moves
    // it under the row. With the default empty alignment it fills the width, while Qt::AlignLeft
    // keeps it at its own width, as the type dropdowns need.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(content, 1, alignment);
    return row;
}

// Callers cast the result back to kit::TavroloDenseTextField with static_cast, so the widget
// created here has to stay of that class. An empty onSubmitted means that Enter has no handler of
// its own.
QWidget *makeValueField(const QString &text,
                        const QString &error,
                        std::function<void(const QString &)> onChanged,
                        std::function<void(const QString &)> onSubmitted,
                        QWidget *parent)
{
    kit::TavroloDenseTextFieldOptions options = limitValueFieldOptions(text);
    options.field.validator = new QDoubleValidator();
    options.field.errorText = error;
    options.field.onChanged = std::move(onChanged);
    options.field.onSubmitted = std::move(onSubmitted);
    return new kit::TavroloDenseTextField(options, parent);
}

} // namespace

// Decides between the two update paths, so whatever syncTexts() can't refresh has to count as a
// difference here. A new piece of state shown by the rows must be added to Shape and to this
// comparison, or the rows would stay stale.
bool GraphLimitEditorMobile::Shape::operator==(const Shape &other) const
{
    return sameLimitControls(limits, other.limits) && openId == other.openId
           && newType == other.newType && newColor == other.newColor;
}

GraphLimitEditorMobile::GraphLimitEditorMobile(std::vector<GraphLimit> limits,
                                               GraphLimitEditorController::ChangeCallback onChanged,
                                               QWidget *parent)
    : QWidget(parent)
    , m_controller(new GraphLimitEditorMobileController(
          std::move(limits), std::move(onChanged), runtime::Clock::shared(), this))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("graphLimitEditorMobile"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // The rebuild is requested rather than run on the spot, because the signal can come from a row
    // button's own callback: toggleOpen() emits while the pressed button is still on the stack,
    // and rebuild() takes that button's row away.
    connect(m_controller, &GraphLimitEditorMobileController::stateChanged, this, [this] {
        if (currentShape() == m_shown)
            syncTexts();
        else
            scheduleRebuild();
    });
    // The first fill is direct, as no row exists yet whose callback could be running. It also sets
    // m_shown, which later comparisons rely on.
    rebuild();
}

void GraphLimitEditorMobile::setLimits(std::vector<GraphLimit> limits)
{
    // A list equal to the current one stops here, so handing the editor's own result back to it
    // doesn't disturb the controller.
    if (limits != m_controller->limits())
        m_controller->setLimits(std::move(limits));
}

GraphLimitEditorMobile::Shape GraphLimitEditorMobile::currentShape() const
{
    const auto &list = m_controller->list();
    return {m_controller->limits(), m_controller->openId(), list.newType(), list.newColor()};
}

void GraphLimitEditorMobile::rebuild()
{
    // The snapshot comes first because the loop below and makeEntry() read m_shown, not the
    // controller. It holds its own copy of the limits, so the references passed to the row
    // builders stay valid while the rows are made.
    m_shown = currentShape();
    kit::deleteLayoutItems(m_layout);
    // The open field goes away with the old rows. makeOpenRows() sets the pointer again if an
    // entry is open, and makeAddGroup() replaces m_newValue at the end.
    m_openValue = nullptr;
    // The entries up to the open one, its editing rows, then the entries after it.
    std::vector<QWidget *> rows;
    auto flush = [&] {
        // Without this check an empty section would appear when the last entry is open, because
        // the rows were already flushed before its editing rows.
        if (rows.empty())
            return;
        m_layout->addWidget(
            new kit::IosSettingsSection({.children = std::move(rows), .headerPadding = {}}, this));
        // A moved-from vector has no guaranteed content, so it is cleared before the entries after
        // the open one are collected.
        rows.clear();
    };
    // With limits a, b, c and b open, the layout gets a section with a and b, the editing rows of
    // b, a section with c, then the add group. With nothing open, a, b and c share one section.
    for (const GraphLimit &limit : m_shown.limits) {
        rows.push_back(makeEntry(limit));
        // An empty openId compares unequal to any id, so no editing rows are made when all entries
        // are closed.
        if (m_shown.openId == limit.id) {
            flush();
            m_layout->addWidget(makeOpenRows(limit));
        }
    }
    flush();
    m_layout->addWidget(makeAddGroup());
}

void GraphLimitEditorMobile::syncTexts()
{
    const auto &list = m_controller->list();
    if (m_newValue) {
        // The text is set only when it differs, so a field that already shows the stored text
        // isn't rewritten while the user types. A difference arises when the controller changes
        // the text itself.
        if (m_newValue->text() != list.newValueText())
            m_newValue->setText(list.newValueText());
        m_newValue->setErrorText(list.error());
    }
    // A value is the one thing that changes without a rebuild.
    const auto titles = findChildren<QLabel *>(QStringLiteral("limitEntryTitle"));
    // Labels are matched through the id stored on them by makeEntry(), so this doesn't depend on
    // the order of the children. The open entry's field is left alone and keeps what was typed.
    for (QLabel *title : titles) {
        const QString id = title->property("limitId").toString();
        for (const GraphLimit &limit : m_controller->limits()) {
            if (limit.id == id)
                title->setText(limitValueText(limit.value));
        }
    }
}

QWidget *GraphLimitEditorMobile::makeEntry(const GraphLimit &limit)
{
    const kit::AppTheme &app = kit::ThemeService::current().app;
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("limitEntry"));
    row->setMinimumHeight(44);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 4, 8, 4);
    layout->setSpacing(8);
    auto *title = new QLabel(limitValueText(limit.value), row);
    title->setObjectName(QStringLiteral("limitEntryTitle"));
    title->setProperty("limitId", limit.id);
    title->setFont(app.text.bodyMedium.font());
    layout->addWidget(title, 1);
    layout->addWidget(makeLimitColorMark(limit.color, 12, 6, row));
    auto *type = new QLabel(limitTypeText(limit.type), row);
    type->setFont(app.text.bodySmall.font());
    type->setStyleSheet(
        QStringLiteral("color: %1;").arg(app.scheme.onSurfaceVariant.name(QColor::HexArgb)));
    layout->addWidget(type);
    // The callbacks need their own copy of the id: limit refers into m_shown.limits, which the
    // next rebuild replaces.
    const QString id = limit.id;
    // Read from the snapshot, so the icon and label agree with whether rebuild() places editing
    // rows below this entry.
    const bool open = m_shown.openId == id;
    auto *toggle = new kit::TavroloIconButton(
        open ? closeEntryIcon : openEntryIcon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this, id] { m_controller->toggleOpen(id); },
         .semanticLabel = open ? QStringLiteral("Close") : QStringLiteral("Edit"),
         .iconSize = 18},
        row);
    toggle->setObjectName(QStringLiteral("limitEntryToggle"));
    layout->addWidget(toggle);
    auto *remove =
        new kit::TavroloIconButton(kit::icons::trash,
                                   kit::IconButtonFrame::Borderless,
                                   {.onPressed = [this, id] { m_controller->removeLimit(id); },
                                    .semanticLabel = QStringLiteral("Remove"),
                                    .iconSize = 18},
                                   row);
    remove->setObjectName(QStringLiteral("limitEntryRemove"));
    layout->addWidget(remove);
    return row;
}

QWidget *GraphLimitEditorMobile::makeOpenRows(const GraphLimit &limit)
{
    const QString id = limit.id;
    // The text comes from rowText(), not from limit.value, so a rebuild in the middle of typing
    // brings back the typed text. If the field was emptied and the new limit's type is then
    // changed, the rebuilt field is still empty.
    auto *value = makeValueField(
        m_controller->rowText(id),
        {},
        [this, id](const QString &text) { m_controller->editValue(id, text); },
        {},
        this);
    value->setObjectName(QStringLiteral("openLimitValue"));
    m_openValue = static_cast<kit::TavroloDenseTextField *>(value);
    auto *type = makeLimitTypeDropdown(
        limit.type,
        QStringLiteral("Type"),
        [this, id](const LimitType &chosen) { m_controller->changeType(id, chosen); },
        this);
    // The dialog is opened by id and looks the limit up again at that moment, so it starts from
    // the current colour and not from the one known when this button was built.
    auto *color = makeLimitColorButton(
        limit.color, [this, id] { openLimitColorDialog(id); }, this, true, colorIcon);
    color->setObjectName(QStringLiteral("openLimitColor"));
    auto *group = new kit::IosSettingsSection(
        {.children = {padded(value, this), padded(type, this, Qt::AlignLeft), padded(color, this)},
         .headerPadding = {}},
        this);
    group->setObjectName(QStringLiteral("openLimitRows"));
    return group;
}

QWidget *GraphLimitEditorMobile::makeAddGroup()
{
    auto &list = m_controller->list();
    // Text and error are kept in the list controller, so the half-filled group survives a rebuild.
    // Enter in the field and the button below both end in addLimit(), which takes its input from
    // that controller rather than from the widgets.
    m_newValue = static_cast<kit::TavroloDenseTextField *>(makeValueField(
        list.newValueText(),
        list.error(),
        [this](const QString &text) { m_controller->list().setNewValueText(text); },
        [this](const QString &) { m_controller->list().addLimit(); },
        this));
    m_newValue->setObjectName(QStringLiteral("newLimitValue"));
    auto *type = makeLimitTypeDropdown(
        list.newType(),
        QStringLiteral("Type"),
        [this](const LimitType &chosen) { m_controller->list().setNewType(chosen); },
        this);
    auto *color = makeLimitColorButton(
        list.newColor(), [this] { openNewColorDialog(); }, this, true, colorIcon);
    color->setObjectName(QStringLiteral("newLimitColor"));
    auto *add = new kit::TavroloButton(QStringLiteral("Add Visualization"),
                                       {.onPressed = [this] { m_controller->list().addLimit(); },
                                        .icon = kit::icons::plus,
                                        .shrinkWrap = false},
                                       this);
    add->setObjectName(QStringLiteral("addVisualization"));
    return new kit::IosSettingsSection({.header = QStringLiteral("Add New Visualization"),
                                        .children = {padded(m_newValue, this),
                                                     padded(type, this, Qt::AlignLeft),
                                                     padded(color, this),
                                                     padded(add, this)},
                                        .uppercaseHeader = false},
                                       this);
}

void GraphLimitEditorMobile::openLimitColorDialog(const QString &id)
{
    const auto &limits = m_controller->limits();
    const auto found =
        std::find_if(limits.begin(), limits.end(), [&id](const auto &l) { return l.id == id; });
    // A limit that is gone has no colour to start from, so no dialog opens.
    if (found == limits.end())
        return;
    // The coroutine below captures nothing and takes its state as parameters: those are copied
    // into the coroutine's frame, whereas captures would die with the temporary lambda at the
    // first suspension.
    const QPointer<GraphLimitEditorMobileController> controller(m_controller);
    // Each step of the picker is applied; "Save" and "Cancel" only close the dialog.
    runtime::fireAndForget(
        [](QPointer<GraphLimitEditorMobile> self,
           QPointer<GraphLimitEditorMobileController> controller,
           QString id,
           ArgbColor color) -> QCoro::Task<void> {
            // Named before the wait: g++ 12 destroys a lambda written inside a co_await twice.
            auto pick = [controller, id](ArgbColor c) {
                // The dialog may still report a colour after the controller is destroyed; the
                // QPointer is then null and the step is dropped. The id keeps later steps on the
                // same limit even if another one was removed meanwhile.
                if (controller)
                    controller->changeColor(id, c);
            };
            co_await showGraphLimitColorPickerDialog(self, color, std::move(pick));
        }(this, controller, id, found->color),
        QStringLiteral("limit colour"));
}

void GraphLimitEditorMobile::openNewColorDialog()
{
    // Same pattern as openLimitColorDialog(), but there is no id to look up: the colour belongs to
    // the limit not yet added.
    const QPointer<GraphLimitEditorMobileController> controller(m_controller);
    runtime::fireAndForget(
        [](QPointer<GraphLimitEditorMobile> self,
           QPointer<GraphLimitEditorMobileController> controller,
           ArgbColor color) -> QCoro::Task<void> {
            auto pick = [controller](ArgbColor c) {
                // The list is fetched through the guarded controller at each step instead of being
                // held by reference across the wait.
                if (controller)
                    controller->list().setNewColor(c);
            };
            co_await showGraphLimitColorPickerDialog(self, color, std::move(pick));
        }(this, controller, m_controller->list().newColor()),
        QStringLiteral("new limit colour"));
}

} // namespace tavrolo::metric_picker
