/*
 * Builds the dialog in which the user accepts or rejects a proposed widget, and turns the answer
 * into a result the caller awaits. showIn sizes the content from the window, opens it and suspends
 * until the surface closes. The constructor lays out the title, the live preview and the actions;
 * save and cancel end the surface through OverlayHost::finish, cancel with the typed feedback. The
 * preview tile and the destructor share m_tag: the tile is built with it, and the destructor
 * clears the registry entry under it.
 */
#include "screens/home/widget_add/widget_creation_confirmation_dialog.h"

#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/tavrolo_widget_widget.h"
#include "screens/home/widget_add/editor_divider.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tap_area.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace tavrolo::home_widget_add {

namespace {

using home::WidgetConfirmationResult;
constexpr int dialogWidth = 520;
// Kept free on both sides of the dialog, so a 500 px wide window leaves it 452 px.
constexpr int windowInset = 24;
constexpr int dialogPadding = 24; ///< the kit dialog's own, inside its width
constexpr double heightShare = 0.85;
constexpr int minHeight = 400;
constexpr int maxHeight = 720;
constexpr kit::Icon createIcon{0xE13D}; // plus
constexpr kit::Icon updateIcon{0xE1F9}; // pencil
constexpr kit::Icon feedbackClosedIcon = kit::icons::chevronRight;
constexpr kit::Icon feedbackOpenIcon = kit::icons::chevronDown;

// Two dialogs of the same widget id never share their preview's controller.
int nextInstance()
{
    // Counts for the whole process and is not reset when a dialog closes; the first call gives 1.
    static int instances = 0;
    return ++instances;
}

QLabel *iconLabel(kit::Icon icon, QWidget *parent)
{
    auto *label = new QLabel(icon.text(), parent);
    label->setFont(kit::iconFont(18));
    return label;
}

} // namespace

WidgetConfirmationResult rejectionWith(const QString &feedback)
{
    // "  smaller  " is passed on as "smaller"; text of blanks alone gives nullopt, so a caller
    // need not test for empty feedback.
    const QString trimmed = feedback.trimmed();
    return {.accepted = false,
            .feedback = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed)};
}

// The tag is built from spec.id() in the initializer list, before the body moves spec into the
// tile. The first dialog for an id "w1" gets "confirm_preview_w1_1", the next one for it
// "confirm_preview_w1_2". isUpdate changes only the header's icon and title.
WidgetCreationConfirmationDialog::WidgetCreationConfirmationDialog(
    widget_spec::TavroloWidgetSpecV2 spec,
    bool isUpdate,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_tag(QStringLiteral("confirm_preview_") + spec.id() + QLatin1Char('_')
            + QString::number(nextInstance()))
    , m_registry(registry)
{
    setObjectName(QStringLiteral("widgetConfirmation"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->addWidget(iconLabel(isUpdate ? updateIcon : createIcon, this));
    auto *title = new QLabel((isUpdate ? QStringLiteral("Update") : QStringLiteral("Create"))
                                 + QStringLiteral(" Widget"),
                             this);
    title->setObjectName(QStringLiteral("widgetConfirmationTitle"));
    QFont titleFont = tokens.app.text.titleMedium.font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    auto *close = new kit::TavroloIconButton(
        kit::icons::close,
        kit::IconButtonFrame::Borderless,
        {.onPressed = [this] { cancel(); }, .tooltip = QStringLiteral("Close")},
        this);
    close->setObjectName(QStringLiteral("widgetConfirmationClose"));
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(divider(this, Qt::Horizontal));

    auto *caption = new QLabel(QStringLiteral("Preview"), this);
    caption->setFont(tokens.app.text.labelMedium.font());
    QPalette muted = caption->palette();
    muted.setColor(QPalette::WindowText, tokens.app.scheme.onSurfaceVariant);
    caption->setPalette(muted);
    column->addWidget(caption);
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("widgetConfirmationPreview"));
    // The id selector keeps the border on this frame; a bare border rule would be inherited by the
    // widgets of the tile inside it.
    box->setStyleSheet(QStringLiteral("#widgetConfirmationPreview { border: 1px solid %1; "
                                      "border-radius: 8px; }")
                           .arg(tokens.app.scheme.outlineVariant.name()));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(8, 8, 8, 8);
    // spec is moved from here on, so nothing below may read it. The tile gets the same registry
    // and tag that the destructor uses for its cleanup.
    boxColumn->addWidget(
        new home::TavroloWidgetWidget(std::move(spec), true, m_tag, box, {.registry = &registry}));
    // The stretch gives the preview the height that the header and the actions leave over.
    column->addWidget(box, 1);

    auto *actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("widgetConfirmationActions"));
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(0, 12, 0, 0);
    actionColumn->setSpacing(8);
    actionColumn->addWidget(divider(actions, Qt::Horizontal));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto *cancelButton =
        new kit::TavroloOutlinedButton(QStringLiteral("Cancel"), [this] { cancel(); });
    cancelButton->setObjectName(QStringLiteral("widgetConfirmationCancel"));
    auto *saveButton =
        new kit::TavroloButton(QStringLiteral("Save"), {.onPressed = [this] { save(); }});
    saveButton->setObjectName(QStringLiteral("widgetConfirmationSave"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(saveButton);
    // The two buttons were made without a parent; adding their row to this layout hands them to
    // the actions widget, which then deletes them.
    actionColumn->addLayout(buttons);
    auto *toggle = new kit::TapArea([this] { toggleFeedback(); });
    toggle->setObjectName(QStringLiteral("widgetConfirmationFeedbackToggle"));
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(4);
    // syncFeedback finds this icon as the first QLabel under the toggle, so it has to be created
    // before the text label.
    toggleRow->addWidget(iconLabel(feedbackClosedIcon, toggle));
    auto *toggleText = new QLabel(QStringLiteral("Leave feedback for AI?"), toggle);
    toggleText->setFont(tokens.app.text.bodySmall.font());
    toggleRow->addWidget(toggleText);
    toggleRow->addStretch(1);
    m_feedbackToggle = toggle;
    actionColumn->addWidget(toggle);
    // Enter in the field acts like "Cancel": the widget is rejected and the text goes along as
    // feedback.
    m_feedback = new kit::TavroloDenseTextField(
        {.field = {.hint = QStringLiteral("What should change?"),
                   .onSubmitted = [this](const QString &) { cancel(); }}},
        actions);
    m_feedback->setObjectName(QStringLiteral("widgetConfirmationFeedback"));
    actionColumn->addWidget(m_feedback);
    column->addWidget(actions);
    // Comes last because it uses both m_feedbackToggle and m_feedback; it hides the field, as
    // m_feedbackOpen starts out false.
    syncFeedback();
}

// This body runs before QWidget's destructor deletes the children, so the tile still exists here.
// The check covers a tag nothing was registered under. The registry is held by reference and has
// to outlive the dialog.
WidgetCreationConfirmationDialog::~WidgetCreationConfirmationDialog()
{
    // The tile below lets go of it as the dialog goes; the registry's hold ends here.
    if (m_registry.isRegistered<widget_controllers::AbstractTavroloWidgetController>(m_tag))
        m_registry.remove<widget_controllers::AbstractTavroloWidgetController>(m_tag);
}

// Accepts the widget; text typed into the feedback field is dropped.
void WidgetCreationConfirmationDialog::save()
{
    kit::OverlayHost::finish(this, WidgetConfirmationResult{.accepted = true, .feedback = {}});
}

// The shared way out of the close button, the "Cancel" button and Enter in the feedback field, so
// each of them carries the feedback.
void WidgetCreationConfirmationDialog::cancel()
{
    kit::OverlayHost::finish(this, rejectionWith(m_feedback->text()));
}

void WidgetCreationConfirmationDialog::toggleFeedback()
{
    m_feedbackOpen = !m_feedbackOpen;
    syncFeedback();
}

void WidgetCreationConfirmationDialog::syncFeedback()
{
    if (auto *icon = m_feedbackToggle->findChild<QLabel *>())
        icon->setText((m_feedbackOpen ? feedbackOpenIcon : feedbackClosedIcon).text());
    // Folded away, typed text still counts on "Cancel".
    m_feedback->setVisible(m_feedbackOpen);
}

// registerWidgetEditor stores this function as the confirmation's show callback, so its parameters
// have to keep matching that callback.
QCoro::Task<home::WidgetConfirmationResult> WidgetCreationConfirmationDialog::show(
    QPointer<QObject> context, bool isUpdate, widget_spec::TavroloWidgetSpecV2 spec)
{
    return showIn(
        runtime::ServiceRegistry::instance(), std::move(context), isUpdate, std::move(spec));
}

// context and spec are taken by value, so they live in the coroutine while it waits; registry is a
// reference and has to stay alive until the dialog is gone.
QCoro::Task<home::WidgetConfirmationResult>
WidgetCreationConfirmationDialog::showIn(runtime::ServiceRegistry &registry,
                                         QPointer<QObject> context,
                                         bool isUpdate,
                                         widget_spec::TavroloWidgetSpecV2 spec)
{
    // A context that is gone or is not a widget gives null here, and the caller gets the default
    // result without a dialog being shown.
    auto *widget = qobject_cast<QWidget *>(context.data());
    if (!widget)
        co_return WidgetConfirmationResult{};
    const QWidget *window = widget->window();
    const int height = std::clamp(static_cast<int>(window->height() * heightShare),
                                  minHeight,
                                  std::min(maxHeight, window->height() - 2 * windowInset));
    auto *content = new WidgetCreationConfirmationDialog(std::move(spec), isUpdate, registry);
    // The dialog's width includes its padding, so both sides come off the content: a 1000 px wide
    // window gives 520 - 48 = 472, a 500 px wide one 452 - 48 = 404.
    content->setFixedSize(std::min(dialogWidth, window->width() - 2 * windowInset)
                              - 2 * dialogPadding,
                          std::max(0, height - 2 * windowInset));
    kit::TavroloDialogOptions<WidgetConfirmationResult> options{.maxWidth = dialogWidth,
                                                                .barrierDismissible = false};
    const auto result = co_await kit::TavroloDialog::show<WidgetConfirmationResult>(
        widget, content, std::move(options));
    // A surface closed without a result of its own, so by neither save nor cancel, ends up as the
    // default result.
    co_return result.value_or(WidgetConfirmationResult{});
}

} // namespace tavrolo::home_widget_add
