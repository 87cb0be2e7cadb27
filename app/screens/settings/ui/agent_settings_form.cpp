/*
 * Builds the AI provider form as widgets over an AgentSettingsController, and opens it in a
 * dialog. The widgets read the controller's Rx values while they are built and hand the user's
 * choices back to its methods, so the state lives in the controller and widgets can be thrown away
 * and rebuilt. An outer section holds the tab selector, the body and the Save button; nested
 * sections rebuild for the values they list. Loading has to start before the widgets are built, so
 * that they find the stored fields. A host can ask the form for unsaved edits and have them saved.
 */
#include "screens/settings/ui/agent_settings_form.h"

#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/settings/ui/internal/agent_form_parts.h"
#include "screens/settings/ui/internal/rx_section.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/dividers.h"
#include "ui_kit/kit/fitted_scroll_area.h"
#include "ui_kit/kit/icon_glyph.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/theme_accessors.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::settings_ui {

namespace {

using l10n::L10n;

using internal::AgentFormContext;
using internal::alertIcon;
using internal::checkCircleIcon;
using internal::RxSection;
using Tab = AgentSettingsController::Tab;
using CustomOption = AgentSettingsController::CustomOption;

/// A failed test reads "Error…" or says that the model download failed.
bool isFailedTestResult(const QString &result)
{
    // The text is the only sign of failure here: anything that matches neither form gets the green
    // check, so texts put into testResult must keep this wording. "Error: timeout" fails, "error:
    // timeout" passes, as the match is case-sensitive.
    return result.startsWith(QLatin1String("Error")) || result == u"Model download failed";
}

// Bound in both directions: a click goes to onTabChanged, and a tab change made by the controller
// moves the control.
QWidget *tabSelector(const AgentFormContext &form, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    const QString custom = form.mobile() ? L10n::pick(u"Custom", u"Mukautettu")
                                         : L10n::pick(u"Custom Provider (advanced)",
                                                      u"Oma palveluntarjoaja (edistynyt)");
    auto *tabs = new kit::TavroloSegmentedControl<Tab>(
        {.segments = {{Tab::tavroloCloud, QStringLiteral("Tavrolo Cloud")}, {Tab::custom, custom}},
         .value = controller->selectedTab(),
         .onChanged =
             [controller](const Tab &tab) {
                 runtime::fireAndForget(controller->onTabChanged(tab),
                                        QStringLiteral("AI provider tab"));
             }},
        parent);
    tabs->setObjectName(QStringLiteral("agent-settings-tabs"));
    // With the control as the connection's context, the link ends when a rebuild deletes it, and
    // the new control makes its own.
    QObject::connect(&controller->selectedTab,
                     &runtime::RxNotifier::changed,
                     tabs,
                     [tabs, controller] { tabs->setValue(controller->selectedTab()); });
    return tabs;
}

void addCustomTab(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    // With a local model in use the single segment starts unselected, and choosing it leads back
    // to the API provider. The mobile layout gets no such control and shows whichever option the
    // controller holds.
    if (!form.mobile()) {
        // The on-device engine is not offered: only a stored on-device provider opens its option.
        auto *option = new kit::TavroloSegmentedControl<CustomOption>(
            {.segments =
                 std::vector<kit::TavroloSegment<CustomOption>>{
                     {CustomOption::apiProvider,
                      L10n::pick(u"API provider", u"API-palveluntarjoaja")}},
             .value = controller->advancedOption() == CustomOption::apiProvider
                          ? std::optional(CustomOption::apiProvider)
                          : std::nullopt,
             .onChanged =
                 [controller](const CustomOption &chosen) {
                     runtime::fireAndForget(controller->onAdvancedOptionChanged(chosen),
                                            QStringLiteral("AI provider option"));
                 }},
            parent);
        option->setObjectName(QStringLiteral("agent-custom-option"));
        column->addWidget(option);
        column->addSpacing(16);
    }
    // Read once per build; the section around this lists advancedOption, so a change of option
    // runs the branch again.
    if (controller->advancedOption() == CustomOption::apiProvider) {
        internal::addApiProviderTab(form, column, parent);
    } else {
        internal::addLocalModelTab(form, column, parent);
    }
}

// Adds nothing until a test has left a result, so both layouts can call it unconditionally.
void addTestResult(const AgentFormContext &form, QBoxLayout *row, QWidget *parent)
{
    const auto result = form.controller->testResult();
    if (!result) {
        return;
    }
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const bool failed = isFailedTestResult(*result);
    const QColor color = failed ? tokens.app.scheme.error : kit::getGreen(tokens.brightness());
    auto *icon = new kit::IconGlyph(failed ? alertIcon : checkCircleIcon, color, 16, parent);
    icon->setObjectName(failed ? QStringLiteral("agent-test-failed")
                               : QStringLiteral("agent-test-passed"));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto *text = internal::smallText(*result, tokens.app.scheme.onSurface, parent);
    text->setObjectName(QStringLiteral("agent-test-result"));
    row->addWidget(text, 1, Qt::AlignVCenter);
}

void addTestRow(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    // Checks isTesting at the moment of the press. The mobile row keeps this handler while a test
    // runs, so there the check is what stops a second one; the desktop button loses its handler
    // and is disabled as well.
    const auto test = [controller] {
        if (!controller->isTesting()) {
            runtime::fireAndForget(controller->testConnection(),
                                   QStringLiteral("AI provider connection test"));
        }
    };
    const bool testing = controller->isTesting();
    if (form.mobile()) {
        const QString title = testing ? L10n::pick(u"Testing...", u"Testataan...")
                                      : L10n::pick(u"Test connection", u"Testaa yhteys");
        column->addWidget(
            internal::actionRow(title, test, QStringLiteral("agent-test-connection"), parent));
        auto *status = new QHBoxLayout;
        status->setContentsMargins(16, 4, 16, 0);
        status->setSpacing(8);
        addTestResult(form, status, parent);
        column->addLayout(status);
        return;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *button = new kit::TavroloButton(
        testing ? QStringLiteral("Testing...") : QStringLiteral("Test Connection"),
        {.onPressed = testing ? std::function<void()>() : std::function<void()>(test),
         .enabled = !testing},
        parent);
    button->setObjectName(QStringLiteral("agent-test-connection"));
    row->addWidget(button, 0, Qt::AlignVCenter);
    if (testing) {
        row->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small, {}, {}, parent),
                       0,
                       Qt::AlignVCenter);
    }
    row->addSpacing(8);
    addTestResult(form, row, parent);
    // Without a result this takes the free width and keeps the button at the row's start. Beside a
    // result it shares that width with the text, which also has stretch 1.
    row->addStretch(1);
    column->addLayout(row);
}

QWidget *saveButton(AgentSettingsController *controller, QWidget *parent)
{
    auto *save = new kit::TavroloButton(L10n::pick(u"Save", u"Tallenna"),
                                        {.onPressed =
                                             [controller] {
                                                 runtime::fireAndForget(
                                                     controller->saveSettings(),
                                                     QStringLiteral("AI provider settings save"));
                                             }},
                                        parent);
    save->setObjectName(QStringLiteral("agent-save"));
    return save;
}

/// Everything below the tab selector, built again when the tab, the option or what the test
/// shows changes.
void addTabBody(const AgentFormContext &form, QVBoxLayout *column, QWidget *parent)
{
    AgentSettingsController *controller = form.controller;
    // The parts below are separate sections so that each rebuilds alone: when a test starts or
    // ends, only the test row is replaced, and a field the user is typing in keeps its focus and
    // cursor.
    auto *body = new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            if (form.controller->isCloudTab()) {
                internal::addCloudTab(form, inner, content);
            } else {
                addCustomTab(form, inner, content);
            }
        },
        {&controller->selectedTab, &controller->advancedOption},
        parent);
    body->setObjectName(QStringLiteral("agent-tab-body"));
    column->addWidget(body);

    // Kept out of the body because both custom options use it: switching between them leaves this
    // field alone. On the cloud tab the section is empty, as a save there writes a fixed context
    // size.
    auto *contextSize = new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            if (form.controller->isCloudTab()) {
                return;
            }
            inner->addSpacing(12);
            const QString label = form.mobile() ? L10n::pick(u"Context size", u"Kontekstin koko")
                                                : QStringLiteral("Context Size");
            if (form.mobile()) {
                inner->addWidget(internal::caption(label, content));
                inner->addSpacing(4);
            }
            // The text is held by the controller, not the field, so it outlives the widget when
            // the tab changes.
            inner->addWidget(
                internal::boundField(form.controller->contextSizeText,
                                     {.field = {.label = form.mobile() ? QString() : label,
                                                .hint = QStringLiteral("8192")}},
                                     QStringLiteral("agent-context-size"),
                                     content));
        },
        {&controller->selectedTab},
        parent);
    column->addWidget(contextSize);

    // Rebuilt when isTesting changes, for the "Testing..." label, and when testResult changes, for
    // the outcome.
    auto *test = new RxSection(
        [form](QVBoxLayout *inner, QWidget *content) {
            if (!form.controller->isCloudTab()) {
                inner->addSpacing(16);
                addTestRow(form, inner, content);
            }
        },
        {&controller->selectedTab, &controller->isTesting, &controller->testResult},
        parent);
    column->addWidget(test);
}

QCoro::Task<void> showFormDialog(QPointer<QWidget> context)
{
    // Not embedded and desktop, so the form brings its own scroll area, Save button and dialog
    // width.
    auto *form =
        new AgentSettingsForm({.embedded = false, .layout = AgentSettingsFormLayout::desktop});
    auto showing = kit::TavroloDialog::show<bool>(
        context.data(), form, {.title = QStringLiteral("Agent Settings"), .maxWidth = 560.0});
    // The dialog's bool is dropped, since saving goes through the form's own button.
    co_await std::move(showing);
}

} // namespace

AgentSettingsForm::AgentSettingsForm(AgentSettingsFormOptions options, QWidget *parent)
    : QWidget(parent)
    , m_embedded(options.embedded)
    , m_layout(options.layout)
{
    setObjectName(QStringLiteral("agent-settings-form"));
    // Services passed in by the caller win over those from the registry. They can be moved out
    // because the options were taken by value.
    m_controller = std::make_unique<AgentSettingsController>(
        options.services ? std::move(*options.services)
                         : agentSettingsServicesFrom(runtime::ServiceRegistry::instance()));
    // Must come before buildColumn: a QCoro task runs at once up to its first suspension, so the
    // stored fields are filled when the widgets read them. The key may arrive later.
    runtime::fireAndForget(m_controller->init(), QStringLiteral("AI provider settings load"));

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    QWidget *column = buildColumn();
    // An embedded form goes straight into the layout, with no scroll area of its own.
    if (m_embedded) {
        frame->addWidget(column);
        return;
    }
    // As tall as the form asks, up to what the dialog gives; scrolling past that.
    auto *scroll = new kit::FittedScrollArea(column, this);
    scroll->setObjectName(QStringLiteral("agent-settings-scroll"));
    frame->addWidget(scroll);
}

// The controller is a member and goes first; the QWidget base deletes the child widgets after it.
// Those hold a plain pointer to the controller, so their destructors must not use it.
AgentSettingsForm::~AgentSettingsForm() = default;

QSize AgentSettingsForm::sizeHint() const
{
    // The dialog's 560 less its own padding.
    constexpr int dialogContentWidth = 512;
    QSize hint = QWidget::sizeHint();
    if (!m_embedded && m_layout == AgentSettingsFormLayout::desktop) {
        // A minimum, not a fixed width: a hint of 430 becomes 512, one of 600 stays 600.
        hint.setWidth(std::max(hint.width(), dialogContentWidth));
    }
    return hint;
}

bool AgentSettingsForm::hasUnsavedEdits() const
{
    // Not formDirty, which can be true on an untouched form when the stored section differs from
    // what the form would write.
    return m_controller->hasEditsSinceLoad();
}

QCoro::Task<bool> AgentSettingsForm::saveUnsavedEdits()
{
    // The form may be deleted while the save is suspended, so after the await it is reached only
    // through this pointer; a form that is gone answers false. saveSettings returns no outcome,
    // which is why remaining edits are checked instead.
    const QPointer<AgentSettingsForm> self(this);
    auto saving = m_controller->saveSettings();
    co_await std::move(saving);
    // A refused save keeps the edits, and the form has said why.
    co_return self && !self->m_controller->hasEditsSinceLoad();
}

QWidget *AgentSettingsForm::buildColumn()
{
    const AgentFormContext form{m_controller.get(), m_layout};
    // Only the embedded mobile form has no Save button; its edits can be stored through
    // saveUnsavedEdits.
    const bool saves = !(m_embedded && form.mobile());
    // Lists no Rx values, so a tab change rebuilds the nested sections and leaves the selector in
    // place. The context is captured by value, since the builder runs again long after this method
    // has returned.
    auto *root = new RxSection(
        [form, saves](QVBoxLayout *column, QWidget *content) {
            column->setContentsMargins(16, 16, 16, 16);
            column->addWidget(tabSelector(form, content));
            column->addSpacing(16);
            addTabBody(form, column, content);
            if (saves) {
                column->addSpacing(16);
                if (!form.mobile()) {
                    column->addWidget(kit::makeStyledRule(
                        kit::ThemeService::current().kit.colors.border, content));
                    column->addSpacing(12);
                }
                auto *row = new QHBoxLayout;
                row->addStretch(1);
                row->addWidget(saveButton(form.controller, content));
                column->addLayout(row);
            }
            column->addStretch(1);
        },
        {},
        nullptr);
    // Colours are read while widgets are built, so a new theme needs the whole column built again.
    // Typed text survives that, being in the controller. With no theme service registered, the
    // column is never rebuilt from here.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, root, &RxSection::rebuildNow);
    }
    return root;
}

QCoro::Task<void> showAgentSettings(QWidget *context)
{
    // The raw pointer becomes a QPointer held by the coroutine, which reads as null once the
    // widget is deleted.
    return showFormDialog(context);
}

} // namespace tavrolo::settings_ui
