/*
 * Runs the planning screen as a stack that shows one widget at a time: the spinner, the wide
 * content, the narrow layout or the template editor. followPlanningState makes the choice again on
 * every change of the plans and on every resize; an open editor comes first, then the spinner
 * while loading, then the layout that suits the window's width. Both layouts work on the same
 * planning and calendar states, which the page creates and disposes. On a narrow window the editor
 * is pushed as a page of its own instead of joining the stack.
 */
#include "screens/planning/ui/planning_page.h"

#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "features/agent/agent.h"
#include "features/agent_chat/embedded_agent_chat.h"
#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/template_editor_updates.h"
#include "features/settings/athlete_settings_notifier.h"
#include "logging/log_manager.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/complex_template_editor.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/load_projection_card.h"
#include "screens/planning/ui/multi_level_calendar_widget.h"
#include "screens/planning/ui/planning_mobile_layout.h"
#include "screens/planning/ui/template_sidebar.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrolo::planning_ui {

namespace {

using planning::internal::iconButton;
using planning::internal::pick;

} // namespace

// Builds the spinner and the wide content up front; the narrow layout and the editor are made when
// they are first needed. The calendar state takes the planning state as an argument, so the
// planning state has to be constructed first.
PlanningPage::PlanningPage(runtime::ServiceRegistry &registry,
                           const QString &settingsFolderPath,
                           QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_settingsServices(
          planning::PlanningSettingsDialogServices::fromRegistry(registry, settingsFolderPath))
    , m_preferences(registry.tryFind<platform::PreferencesStore>())
    , m_planning(new planning::PlanningState(
          planning::PlanningStateServices::fromRegistry(registry, settingsFolderPath), this))
    , m_calendar(new planning::CalendarState(
          planning::CalendarStateServices::fromRegistry(registry), m_planning, this))
    // A direct child of the page, where the calendar views below it look for it.
    , m_hover(new planning::PlanningPageHoverState(this, &registry))
{
    setObjectName(QStringLiteral("planning-page"));
    // The calendar follows every change of the plans and templates, also those a sync or
    // another window stores.
    m_calendar->updatePlanningState(m_planning);
    m_hover->attachCalendarState(m_calendar);
    m_stack = new QStackedLayout(this);

    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("planning-loading"));
    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addWidget(
        new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, m_loading),
        0,
        Qt::AlignCenter);
    m_stack->addWidget(m_loading);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("planning-content"));
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // One container holds both forms of the sidebar, the full list and the rail. Only one of them
    // is visible at a time, and the container's fixed width is what the animation changes.
    m_sidebar = new QWidget(m_content);
    m_sidebar->setObjectName(QStringLiteral("planning-sidebar"));
    m_sidebar->setFixedWidth(sidebarWidth);
    auto *sidebarLayout = new QVBoxLayout(m_sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebarSlot = buildSidebarSlot();
    m_rail = buildRail();
    sidebarLayout->addWidget(m_sidebarSlot);
    sidebarLayout->addWidget(m_rail);
    row->addWidget(m_sidebar);

    auto *calendarColumn = new QWidget(m_content);
    calendarColumn->setObjectName(QStringLiteral("planning-calendar-column"));
    auto *column = new QVBoxLayout(calendarColumn);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    auto *card = new PlanningLoadProjectionCard(
        *m_planning, {.initiallyExpanded = true, .compact = false}, calendarColumn);
    card->setObjectName(QStringLiteral("planning-load-card"));
    column->addWidget(card);
    column->addWidget(
        new planning::MultiLevelCalendarWidget(m_calendar, m_planning, {}, calendarColumn), 1);
    row->addWidget(calendarColumn, 1);
    m_stack->addWidget(m_content);

    // The sidebar's width follows its form; the content is clipped while it changes.
    m_sidebarAnimation = new QVariantAnimation(this);
    m_sidebarAnimation->setDuration(200);
    m_sidebarAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_sidebarAnimation,
            &QVariantAnimation::valueChanged,
            this,
            [this](const QVariant &width) { m_sidebar->setFixedWidth(width.toInt()); });
    // The page is not visible yet, so this sets the width directly and no animation runs.
    showSidebarForm();

    connect(m_planning, &planning::PlanningState::changed, this, [this] { followPlanningState(); });
    // The signal reports later changes only, so the present state is applied once by hand.
    followPlanningState();

    // The stored form comes after the first frame: the page starts with the full sidebar.
    QTimer::singleShot(0, this, [this] {
        // A day the pointer rested on while the page was built is not hovered any more.
        m_hover->clearHover();
        // Without a preferences store, or with nothing stored, the sidebar keeps its full form.
        if (m_preferences
            && m_preferences->getBool(QString::fromLatin1(collapsedPreference)).value_or(false)) {
            // The field is set directly because setSidebarCollapsed would write the value just
            // read back to the store.
            m_sidebarCollapsed = true;
            showSidebarForm();
        }
    });
}

// The states are shut down from the dependent one to the one it depends on: the hover state is
// attached to the calendar, and the calendar works on the planning state. The child widgets still
// exist during this, as the QWidget destructor deletes them afterwards, so their handlers have to
// cope with a disposed state.
PlanningPage::~PlanningPage()
{
    m_hover->clearHover();
    m_hover->dispose();
    m_calendar->dispose();
    m_planning->dispose();
}

// Makes the full form of the sidebar. Its callbacks lead back to the page, so creating, editing
// and deleting templates take the same path here as from the rail and the narrow layout.
QWidget *PlanningPage::buildSidebarSlot()
{
    const QPointer<PlanningPage> self(this);
    auto *sidebar = new planning::TemplateSidebar(
        *m_planning,
        {.onCreate = [this] { navigateToTemplateEditor(std::nullopt); },
         .onRefresh =
             [self] {
                 if (self)
                     runtime::fireAndForget(self->m_planning->refresh(),
                                            QStringLiteral("planning refresh"));
             },
         .onSettings =
             [self] {
                 if (self)
                     runtime::fireAndForget(self->showPlanningSettingsDialog(),
                                            QStringLiteral("planning settings"));
             },
         .onCollapse = [this] { setSidebarCollapsed(true); },
         .onTemplateMenu =
             [this](QWidget *anchor, const planning::TrainingSessionTemplate &shown) {
                 showTemplateContextMenu(anchor, shown);
             },
         .applicationFolder = m_settingsServices.applicationFolder,
         .database = m_registry.tryFind<database::TavroloDatabase>()},
        m_sidebar);
    sidebar->setObjectName(QStringLiteral("planning-sidebar-slot"));
    return sidebar;
}

// Each entry holds its own copy of the template, so it acts on the template the menu was opened
// for, even if the list is rebuilt while the menu is open. Deleting goes through a confirmation
// first.
std::vector<kit::TavroloMenuItem>
PlanningPage::templateMenuItems(const planning::TrainingSessionTemplate &shown)
{
    const QPointer<PlanningPage> self(this);
    const QColor danger = kit::ThemeService::current().app.scheme.error;
    return {{.icon = kit::icons::pencil,
             .label = QStringLiteral("Edit"),
             .action =
                 [self, shown] {
                     if (self)
                         self->navigateToTemplateEditor(shown);
                 }},
            {.icon = kit::icons::trash,
             .label = QStringLiteral("Delete"),
             .action =
                 [self, shown] {
                     if (self)
                         runtime::fireAndForget(
                             planning::confirmTemplateDeletion(self, self->m_planning, shown),
                             QStringLiteral("template delete"));
                 },
             .iconColor = danger,
             .textColor = danger}};
}

void PlanningPage::showTemplateContextMenu(QWidget *anchor,
                                           const planning::TrainingSessionTemplate &shown)
{
    QWidget *screen = window();
    // The position is worked out relative to the window, which also hosts the menu. Without an
    // anchor the page itself serves as one.
    runtime::fireAndForget(
        kit::showTavroloContextMenu(
            screen,
            templateMenuItems(shown),
            {.position = kit::leftAlignedTavroloMenuPosition(anchor ? anchor : this, screen),
             .isAction = true}),
        QStringLiteral("template menu"));
}

// Makes the collapsed form of the sidebar, a column of icon buttons that still offers a new
// template and the settings. The container m_sidebar has to exist already, as it becomes the
// parent.
QWidget *PlanningPage::buildRail()
{
    auto *rail = new QWidget(m_sidebar);
    rail->setObjectName(QStringLiteral("planning-sidebar-rail"));
    rail->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(rail);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(0);
    column->addWidget(iconButton(
                          kit::icons::chevronRight,
                          QStringLiteral("Expand sidebar"),
                          QStringLiteral("planning-rail-expand"),
                          [this] { setSidebarCollapsed(false); },
                          rail),
                      0,
                      Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(iconButton(
                          kit::icons::plus,
                          QStringLiteral("New Template"),
                          QStringLiteral("planning-rail-new-template"),
                          [this] { navigateToTemplateEditor(std::nullopt); },
                          rail),
                      0,
                      Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(iconButton(
                          kit::icons::settings,
                          QStringLiteral("Settings"),
                          QStringLiteral("planning-rail-settings"),
                          [self = QPointer(this)] {
                              if (self)
                                  runtime::fireAndForget(self->showPlanningSettingsDialog(),
                                                         QStringLiteral("planning settings"));
                          },
                          rail),
                      0,
                      Qt::AlignHCenter);
    // The stretch takes up the remaining height and keeps the buttons together at the top.
    column->addStretch(1);
    return rail;
}

// Brings the sidebar in line with m_sidebarCollapsed: the visible form changes at once, the width
// follows. It stores nothing, so it also serves the constructor and the restored preference.
void PlanningPage::showSidebarForm()
{
    m_sidebarSlot->setVisible(!m_sidebarCollapsed);
    m_rail->setVisible(m_sidebarCollapsed);
    // The animation is stopped before the width is read. A toggle halfway through the 200 ms then
    // starts from the width reached so far and doesn't jump to an end position first.
    m_sidebarAnimation->stop();
    m_sidebarAnimation->setStartValue(m_sidebar->width());
    m_sidebarAnimation->setEndValue(m_sidebarCollapsed ? railWidth : sidebarWidth);
    if (isVisible()) {
        m_sidebarAnimation->start();
    } else {
        // On a hidden page there is nothing to animate, so the final width is set in one step.
        m_sidebar->setFixedWidth(m_sidebarCollapsed ? railWidth : sidebarWidth);
    }
}

// Handles a choice made by the user: applies it and remembers it for the next time. Without a
// preferences store the choice lasts as long as the page.
void PlanningPage::setSidebarCollapsed(bool collapsed)
{
    m_sidebarCollapsed = collapsed;
    showSidebarForm();
    if (m_preferences)
        m_preferences->setValue(QString::fromLatin1(collapsedPreference), collapsed);
}

// Chooses the widget to show from the present state alone, so it can be called at any time and as
// often as needed.
void PlanningPage::followPlanningState()
{
    // An open editor stays in front through reloads and through a resize below the mobile width,
    // so work in progress is not replaced by the spinner or a calendar.
    if (m_editor) {
        showInStack(m_editor);
        return;
    }
    showInStack(m_planning->isLoading() ? m_loading : contentForWidth());
}

void PlanningPage::showInStack(QWidget *shown)
{
    // A stack is as wide as its widest widget, hidden ones included: the wide content held the
    // window above the shell's narrow width while the narrow layout showed. A hidden widget's
    // width is ignored.
    for (int index = 0; index < m_stack->count(); ++index) {
        // Every widget is visited on each call, because the one shown before has to give up its
        // width and the one shown now has to get it back. The vertical policy stays as it was.
        QWidget *widget = m_stack->widget(index);
        QSizePolicy policy = widget->sizePolicy();
        policy.setHorizontalPolicy(widget == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        widget->setSizePolicy(policy);
    }
    // The stack accepts only a widget it already contains, so callers add theirs before they show
    // it.
    m_stack->setCurrentWidget(shown);
}

void PlanningPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can cross the mobile width in either direction, so the layout is chosen again.
    followPlanningState();
}

// Returns the layout for the window's width; the page's own width doesn't count, so neighbours
// such as a navigation bar have no influence. The narrow layout is built the first time it is
// needed and then kept. Since both layouts share the calendar state, the period on show carries
// over when the window changes size.
QWidget *PlanningPage::contentForWidth()
{
    if (!common::isMobileSize(window()->width()))
        return m_content;
    if (!m_mobile) {
        const QPointer<PlanningPage> self(this);
        m_mobile = new planning::PlanningMobileLayout(
            *m_planning,
            *m_calendar,
            {.onCreateTemplate =
                 [self] {
                     if (self)
                         self->navigateToTemplateEditor(std::nullopt);
                 },
             .onRefreshTemplates =
                 [self] {
                     if (self)
                         runtime::fireAndForget(self->m_planning->refresh(),
                                                QStringLiteral("planning refresh"));
                 },
             .onEditTemplate =
                 [self](const planning::TrainingSessionTemplate &shown) {
                     if (self)
                         self->navigateToTemplateEditor(shown);
                 },
             .onTemplateMenu =
                 [self](QWidget *anchor, const planning::TrainingSessionTemplate &shown) {
                     if (self)
                         self->showTemplateContextMenu(anchor, shown);
                 },
             .settingsServices = m_settingsServices,
             .database = m_registry.tryFind<database::TavroloDatabase>()},
            this);
        // Adding it here lets the caller show the returned widget right away.
        m_stack->addWidget(m_mobile);
    }
    return m_mobile;
}

// Opens the editor for a new template when given nullopt, otherwise for the given one. The width
// at this moment decides where it appears: in the page's stack on a wide window, as a pushed page
// on a narrow one. A later resize doesn't move it from one place to the other.
void PlanningPage::navigateToTemplateEditor(std::optional<planning::TrainingSessionTemplate> edited)
{
    // Noted now because the value itself moves into the options, while the page title further down
    // still depends on it.
    const bool creating = !edited.has_value();
    ComplexTemplateEditor::Options options{
        .edited = std::move(edited),
        .athleteSettings = m_registry.tryFind<settings::AthleteSettingsNotifier>(),
        .database = m_registry.tryFind<database::TavroloDatabase>(),
        .updates = m_registry.tryFind<planning::TemplateEditorUpdateController>()};
    // Without the assistant its panel and toggle stay out.
    if (agent::isAgentAvailable(m_registry))
        options.chats = m_registry.tryFind<agent_chat::EmbeddedAgentChatFactory>();
    if (!common::isMobileSize(window()->width())) {
        // The editor already open wins: a second request is dropped, even for another template,
        // and unsaved input stays.
        if (m_editor)
            return;
        options.onClose = [self = QPointer(this)] {
            if (self)
                self->closeInPlaceEditor();
        };
        // The member is set before the stack changes, so a planning change or resize from here on
        // keeps the editor in front.
        m_editor = new ComplexTemplateEditor(*m_planning, std::move(options), this);
        m_stack->addWidget(m_editor);
        showInStack(m_editor);
        return;
    }
    // The pushed page closes through the navigator it shows in.
    auto pushed = std::make_shared<QPointer<ComplexTemplateEditor>>();
    // The callback has to be part of the options before the editor exists, so it shares a slot
    // that is filled right after construction. While the slot is empty, or once the editor is
    // gone, closing does nothing.
    options.onClose = [pushed] {
        if (!*pushed)
            return;
        // The navigator is looked up at closing time, from the place where the editor then sits;
        // if there is none, nothing is popped.
        if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(*pushed))
            navigator->maybePop();
    };
    // Unlike the editor in the stack, this one gets no parent here, because it is handed to the
    // navigation below.
    auto *editor = new ComplexTemplateEditor(*m_planning, std::move(options));
    editor->setObjectName(QStringLiteral("complexTemplateEditorPage"));
    *pushed = editor;
    const QPointer<ComplexTemplateEditor> editorRef(editor);
    // The save button is built on request, with the widget passed in as its parent. It refers to
    // the editor through a guarded pointer, so the two can be destroyed in either order.
    navigation::PageActions actions{
        .actionsWidgetBuilder = [editorRef](QWidget *context) -> QWidget * {
            auto *save = new kit::TavroloButton(pick(u"Save", u"Tallenna"),
                                                {.onPressed =
                                                     [editorRef] {
                                                         // The state is checked again at the press and not
                                                         // taken from the button alone.
                                                         if (editorRef && editorRef->canSave())
                                                             runtime::fireAndForget(
                                                                 editorRef->triggerSave(),
                                                                 QStringLiteral("template save"));
                                                     }},
                                                context);
            save->setObjectName(QStringLiteral("templateEditorActionSave"));
            if (editorRef) {
                // The signal reports changes only, so the button takes its first state from the
                // editor directly. The connection has the button as its context and ends with it.
                save->setEnabled(editorRef->canSave());
                QObject::connect(
                    editorRef, &ComplexTemplateEditor::saveStateChanged, save, [save, editorRef] {
                        if (editorRef)
                            save->setEnabled(editorRef->canSave());
                    });
            }
            return save;
        }};
    // This runs inside an event handler, and Qt doesn't support exceptions passing through its
    // event loop, so a failed navigation ends as a warning in the log.
    try {
        navigation::MobileNavigationHelper::to(editor,
                                               creating ? pick(u"Create template", u"Luo malli")
                                                        : pick(u"Edit template", u"Muokkaa mallia"),
                                               {.context = this, .actions = std::move(actions)});
    } catch (const std::exception &error) {
        logging::getLogger().warning(QString::fromUtf8(error.what()));
    }
}

// Takes the editor out of the stack and returns to the spinner or the calendar. A second call
// finds no editor and does nothing.
void PlanningPage::closeInPlaceEditor()
{
    if (!m_editor)
        return;
    ComplexTemplateEditor *editor = m_editor;
    // The member is cleared first, because followPlanningState would otherwise show the editor
    // again.
    m_editor = nullptr;
    // Removing a widget from the layout neither hides nor deletes it, so both follow by hand.
    m_stack->removeWidget(editor);
    editor->hide();
    // The call comes from the editor's own close callback, so its code is still running and the
    // deletion has to wait for the event loop.
    editor->deleteLater();
    followPlanningState();
}

// Shows the settings dialog and reloads the planning settings after a save. The saved values are
// not applied here; they only tell that there is something to reload.
QCoro::Task<void> PlanningPage::showPlanningSettingsDialog()
{
    // The page or its planning state can be destroyed while the dialog is open, so both are held
    // through guarded pointers in the coroutine and checked when it resumes.
    const QPointer<PlanningPage> self(this);
    const QPointer<planning::PlanningState> planning = m_planning;
    auto shown =
        planning::showPlanningSettingsDialog(this, m_planning->settings(), m_settingsServices);
    const std::optional<planning::PlanningSettings> saved = co_await std::move(shown);
    // An empty result means nothing was saved, and then no reload is needed.
    if (!saved || !self || !planning)
        co_return;
    // The local pointer is used instead of the member, so the rest of the coroutine no longer
    // reads from the page.
    auto reloading = planning->reloadSettings();
    co_await std::move(reloading);
}

} // namespace tavrolo::planning_ui
