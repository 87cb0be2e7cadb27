/*
 * Builds the script editor page and keeps it in step with a CustomScriptEditorState that it owns.
 * User actions call steps on the state, and its changed() signal runs sync(), which writes the
 * state back into the lasting widgets and rebuilds the date buttons, the property lists and the
 * output from nothing. The build functions have to run before the first sync(), since they create
 * the widgets it writes to. Callbacks and coroutines that may run after the page is gone hold a
 * QPointer to it and check that before they touch the state.
 */
#include "screens/custom_scripting/ui/custom_script_text_field.h"

#include "features/custom_scripting/custom_script_editor_state.h"
#include "features/custom_scripting/settings_custom_scripts_page_controller.h"
#include "features/training/model/training_session.h"
#include "l10n/l10n.h"
#include "navigation/tavrolo_navigator.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/custom_scripting/ui/custom_tavrolo_script_help_widget.h"
#include "screens/custom_scripting/ui/json_tree_widget.h"
#include "screens/custom_scripting/ui/script_code_editor.h"
#include "screens/training/details_view/training_session_simple_search_widget.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"
#include "ui_kit/kit_core/domain_color_mapping.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavrolo::custom_scripting_ui {

namespace {

using custom_scripting::CustomScriptEditorState;
using training::ScriptType;

constexpr int sideBySideWidth = 1000;

// QLabel guesses the format of its text by default. Plain text is forced so that script names,
// logs and error messages containing something like "<b>" appear as written and are not rendered
// as markup.
QLabel *plainLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *titleLabel(const QString &text)
{
    QLabel *label = plainLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel *dimmedLabel(const QString &text)
{
    QLabel *label = plainLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1;")
                             .arg(kit::ThemeService::current().kit.colors.mutedForeground.name()));
    return label;
}

// The object name is a default; callers that show a particular error, such as the name error or
// the list of script errors, set their own name over it.
QLabel *errorLabel(const QString &text)
{
    QLabel *label = plainLabel(text);
    label->setObjectName(QStringLiteral("scriptErrorText"));
    label->setStyleSheet(QStringLiteral("color: %1;")
                             .arg(kit::ThemeService::current().kit.colors.destructive.name()));
    return label;
}

/// A bordered box with its title line.
QFrame *panel(const QString &title, const QString &objectName, QVBoxLayout *&body)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    // The rule is bound to the object name because QLabel is itself a QFrame: a bare "QFrame"
    // selector would draw the border round every label inside the box as well. The name set above
    // has to match for the border to appear.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; }")
                           .arg(objectName, kit::ThemeService::current().kit.colors.border.name()));
    // Handed back through the reference parameter, so the caller adds its rows below the title
    // while the returned box goes into the outer layout.
    body = new QVBoxLayout(box);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(8);
    body->addWidget(titleLabel(title));
    return box;
}

void clearLayout(QLayout *layout)
{
    // takeAt() gives up ownership of the item, so each one has to be deleted here. Spacers are
    // neither a widget nor a layout and just fall through to the delete.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deleted later and not at once, because this can run from the click of a button that
        // stands in the very layout being cleared; that button must survive until its own handler
        // has returned.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        else if (QLayout *inner = item->layout())
            clearLayout(inner);
        // For a widget this frees just the item that held it. For a nested layout the item is the
        // layout itself, which has been emptied by the recursive call before.
        delete item;
    }
}

// `name` names the button for the accessibility tree and the tests in every language.
kit::TavroloIconButton *iconButton(kit::Icon icon,
                                   const QString &name,
                                   const QString &tooltip,
                                   std::function<void()> pressed,
                                   bool destructive = false)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(pressed), .tooltip = tooltip, .destructive = destructive});
    button->setObjectName(name);
    return button;
}

/// An add or edit form's frame with its title line.
QFrame *propertyForm(const QString &objectName, const QString &title, QVBoxLayout *&body)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    body = new QVBoxLayout(box);
    body->addWidget(titleLabel(title));
    return box;
}

/// One of the editor's steps, taken only while its view stands: the state lives as long as its
/// view.
template<typename... Args>
std::function<void()> whileShown(QWidget *view,
                                 CustomScriptEditorState *state,
                                 void (CustomScriptEditorState::*step)(Args...),
                                 Args... args)
{
    // The arguments are copied when the button is built, so the third row's button calls its step
    // with 2 for as long as it exists. That index stays right because sync() builds new rows after
    // a change of the state.
    return [shown = QPointer<QWidget>(view), state, step, args...] {
        if (shown)
            (state->*step)(args...);
    };
}

QString dayText(const common::DateTime &dateTime)
{
    // Keeps the date part of the ISO text: "2024-03-05T18:45:00" becomes "2024-03-05".
    return dateTime.toIso8601String().left(10);
}

QDate dayOf(const common::DateTime &dateTime)
{
    return dateTime.toQDateTime().date();
}

// The start: from 2020 to today; the end: from the start to today.
QCoro::Task<void> pickTestDate(QPointer<QWidget> view,
                               CustomScriptEditorState *state,
                               bool start,
                               custom_scripting::TestDateRange dates)
{
    const QDate today = QDate::currentDate();
    // The end picker opens on the later of the two dates, since its first selectable day is the
    // start. With a start of 10 May and an end of 3 May it opens on 10 May, which lies inside the
    // permitted range.
    kit::TavroloDatePickerOptions options{
        .initialDate = start ? dayOf(dates.start) : std::max(dayOf(dates.end), dayOf(dates.start)),
        .firstDate = start ? QDate(2020, 1, 1) : dayOf(dates.start),
        .lastDate = today,
        .title = start ? l10n::L10n::pick(u"Start Date", u"Alkupäivä")
                       : l10n::L10n::pick(u"End Date", u"Loppupäivä")};
    auto picking = kit::TavroloDatePicker::show(view, std::move(options));
    const std::optional<QDate> day = co_await std::move(picking);
    // The state lives as long as its view.
    if (!view || !day)
        co_return;
    // The picked day becomes local midnight; the picker gives no time of day.
    const common::DateTime picked = common::DateTime::local(day->year(), day->month(), day->day());
    if (start)
        state->setTestStart(picked);
    else
        state->setTestEnd(picked);
}

} // namespace

// m_controller takes a copy of the pointer and the state receives the moved parameter. Members are
// initialised in the order the class declares them, so m_controller has to stay declared ahead of
// m_state, or it would copy a pointer that has already been moved away.
CustomScriptTextField::CustomScriptTextField(
    std::shared_ptr<custom_scripting::SettingsCustomScriptsPageController> controller,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_controller(controller)
    , m_state(std::make_unique<CustomScriptEditorState>(
          std::move(controller),
          registry.tryFind<training::AbstractCustomScriptRepository>(),
          common::DateTime::now()))
{
    setObjectName(QStringLiteral("customScriptEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHeader());
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 16, 16, 16);
    bodyLayout->setSpacing(16);
    // A plain QBoxLayout and not a QVBoxLayout or QHBoxLayout, because resizeEvent() changes its
    // direction while the two panels stay in place. It starts stacked, and both panels have the
    // same stretch, so they share the room evenly.
    m_panels = new QBoxLayout(QBoxLayout::TopToBottom);
    m_panels->setSpacing(16);
    m_panels->addWidget(buildProperties(), 1);
    m_panels->addWidget(buildOutput(), 1);
    bodyLayout->addLayout(m_panels);
    bodyLayout->addWidget(buildCodeSection());
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);

    // Connected after all sections are built, since sync() uses their widgets without checking for
    // null.
    connect(m_state.get(), &CustomScriptEditorState::changed, this, &CustomScriptTextField::sync);
    connect(m_state.get(),
            &CustomScriptEditorState::notice,
            this,
            [this](const QString &text, bool error) {
                kit::showTavroloSnackbar(
                    this, text, error ? kit::SnackbarType::Error : kit::SnackbarType::Success);
            });
    // Later theme changes reach the code editor through this connection if a theme service is
    // registered. The current brightness is applied below in both cases.
    if (const auto theme = kit::ThemeService::registered()) {
        connect(theme.get(), &kit::ThemeService::themeChanged, this, [this] {
            m_code->applyBrightness(kit::ThemeService::current().brightness());
        });
    }
    m_code->applyBrightness(kit::ThemeService::current().brightness());
    // Fills the widgets from the fresh state before anything is loaded. What the load started next
    // brings in arrives through changed() and another sync().
    sync();
    runtime::fireAndForget(m_state->loadSavedScriptsAndSubscribe(),
                           QStringLiteral("script editor's saved scripts"));
}

CustomScriptTextField::~CustomScriptTextField() = default;

bool CustomScriptTextField::showsPanelsSideBySide() const
{
    return m_panels->direction() == QBoxLayout::LeftToRight;
}

void CustomScriptTextField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width of the whole editor decides, not that of the scrolled body: at 999 pixels the
    // panels are stacked, at 1000 they stand side by side.
    m_panels->setDirection(width() >= sideBySideWidth ? QBoxLayout::LeftToRight
                                                      : QBoxLayout::TopToBottom);
}

QWidget *CustomScriptTextField::buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    QLabel *title = titleLabel(l10n::L10n::pick(u"Custom Scripts", u"Omat skriptit"));
    row->addWidget(title);
    row->addStretch(1);
    // Why Run and Save are greyed, beside them.
    m_runBlocked = dimmedLabel(QString());
    m_runBlocked->setObjectName(QStringLiteral("scriptRunBlockedReason"));
    m_runBlocked->setWordWrap(true);
    m_runBlocked->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_runBlocked, 1);
    // Shared by the header's callbacks. Each copies this guarded pointer and not a bare one, so a
    // press handled after the editor is gone does nothing.
    QPointer<CustomScriptTextField> self(this);
    m_run = new kit::TavroloOutlinedButton(l10n::L10n::pick(u"Run", u"Suorita"), [self] {
        if (self)
            runtime::fireAndForget(self->m_state->executeScript(), QStringLiteral("script run"));
    });
    m_run->setObjectName(QStringLiteral("scriptRun"));
    m_save = new kit::TavroloButton(l10n::L10n::pick(u"Save", u"Tallenna"), {.onPressed = [self] {
                                        if (self)
                                            runtime::fireAndForget(self->m_state->saveScript(),
                                                                   QStringLiteral("script save"));
                                    }});
    m_save->setObjectName(QStringLiteral("scriptSave"));
    row->addWidget(m_run);
    row->addWidget(m_save);
    // The help opens in a detail window: shown only where the window manager is.
    if (m_registry.isRegistered<navigation::TavroloWindowManagerController>()) {
        // Made once, according to what the registry holds at this moment; a window manager
        // registered later does not bring the button up.
        auto *help = new kit::TavroloOutlinedButton(l10n::L10n::pick(u"Help", u"Ohje"), [self] {
            if (!self)
                return;
            try {
                // Above the settings dialog when the editor stands in it.
                navigation::TavroloNavigator::toFrom(
                    new CustomTavroloScriptHelpWidget,
                    l10n::L10n::pick(u"Tavrolo Scripting Help", u"Tavrolon skriptiohje"),
                    self.data());
            } catch (const std::logic_error &) {
                // No root navigator: nothing opens, and `to` has dropped the page.
            }
        });
        help->setObjectName(QStringLiteral("scriptHelp"));
        row->addWidget(help);
    }
    row->addWidget(iconButton(kit::icons::plus,
                              QStringLiteral("New Script"),
                              l10n::L10n::pick(u"New Script", u"Uusi skripti"),
                              [self] {
                                  if (self)
                                      self->m_state->resetToDefaultState();
                              }));
    row->addWidget(iconButton(kit::icons::sparkles,
                              QStringLiteral("Format Code"),
                              l10n::L10n::pick(u"Format Code", u"Muotoile koodi"),
                              [self] {
                                  if (self)
                                      (void)self->m_state->formatCode();
                              }));
    // Kept as a member, unlike the other icon buttons of the row, because sync() greys it out
    // while no saved script is selected.
    m_delete = iconButton(
        kit::icons::trash,
        QStringLiteral("Delete Script"),
        l10n::L10n::pick(u"Delete Script", u"Poista skripti"),
        [self] {
            if (self)
                runtime::fireAndForget(self->m_state->deleteScript(),
                                       QStringLiteral("script delete"));
        },
        true);
    row->addWidget(m_delete);
    return header;
}

// Builds the part of the panel that stays: the chooser, the name, the type and the hints. The
// property lists below them vary with the state and are filled into m_dynamicProperties by
// syncDynamicProperties().
QWidget *CustomScriptTextField::buildProperties()
{
    QVBoxLayout *body = nullptr;
    QFrame *box = panel(l10n::L10n::pick(u"Script Properties", u"Skriptin ominaisuudet"),
                        QStringLiteral("scriptProperties"),
                        body);
    QPointer<CustomScriptTextField> self(this);
    auto *first = new QHBoxLayout;
    first->setSpacing(12);
    // The dropdown works with script ids and looks the names up for display, so two scripts with
    // the same name remain separate choices.
    m_chooser = new kit::TavroloDropdownButton<QString>(
        {.onChanged =
             [self](const QString &id) {
                 if (!self)
                     return;
                 // The saved scripts are searched at the moment of the choice. An id that has left
                 // the list meanwhile loads nothing.
                 for (const auto &script : self->m_state->savedScripts()) {
                     if (script.id == id) {
                         // The copy keeps the script whole while loading it notifies the
                         // editor, whose refresh may replace the saved scripts.
                         // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
                         const training::CustomTavroloScript chosen = script;
                         self->m_state->loadScriptContent(chosen);
                         // Leaving at once is required: loading may have replaced the saved
                         // scripts, and one more step of the loop would use an iterator into the
                         // old list.
                         return;
                     }
                 }
             },
         .itemLabel =
             [self](const QString &id) {
                 if (self) {
                     for (const auto &script : self->m_state->savedScripts()) {
                         if (script.id == id)
                             return script.name;
                     }
                 }
                 // Reached when the editor is gone or the id is not among the saved scripts.
                 return QString();
             },
         .look = {.placeholder =
                      l10n::L10n::pick(u"Load Saved Script", u"Lataa tallennettu skripti"),
                  .label = l10n::L10n::pick(u"Load Saved Script", u"Lataa tallennettu skripti"),
                  .width = 260}});
    m_chooser->setObjectName(QStringLiteral("scriptChooser"));
    first->addWidget(m_chooser);
    auto *nameColumn = new QVBoxLayout;
    nameColumn->addWidget(plainLabel(l10n::L10n::pick(u"Script Name", u"Skriptin nimi")));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("scriptNameField"));
    m_name->setPlaceholderText(l10n::L10n::pick(u"Script Name", u"Skriptin nimi"));
    m_name->setFixedWidth(280);
    // textEdited fires for the user's typing and not for setText(), so the name written by sync()
    // does not come back as an edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->setName(text);
    });
    nameColumn->addWidget(m_name);
    m_nameError = errorLabel(QString());
    m_nameError->setObjectName(QStringLiteral("scriptNameError"));
    nameColumn->addWidget(m_nameError);
    first->addLayout(nameColumn);
    first->addStretch(1);
    body->addLayout(first);

    auto *second = new QHBoxLayout;
    // The items are fixed keys and just their labels are translated. The handler and sync()
    // compare these keys, so they have to keep the same spelling in all these places; a key other
    // than "date" counts as a session script.
    m_type = new kit::TavroloDropdownButton<QString>(
        {.onChanged =
             [self](const QString &type) {
                 if (self)
                     self->m_state->changeScriptType(type == u"date" ? ScriptType::Date
                                                                     : ScriptType::Session);
             },
         .items = {QStringLiteral("session"), QStringLiteral("date")},
         .itemLabel =
             [](const QString &type) {
                 return type == u"date" ? l10n::L10n::pick(u"date", u"päivämäärä")
                                        : l10n::L10n::pick(u"session", u"harjoitus");
             },
         .look = {.placeholder = l10n::L10n::pick(u"Script Type", u"Skriptin tyyppi"),
                  .label = l10n::L10n::pick(u"Script Type", u"Skriptin tyyppi"),
                  .width = 180}});
    m_type->setObjectName(QStringLiteral("scriptType"));
    second->addWidget(m_type);
    // Its text never changes; sync() shows it while the name is invalid and hides it otherwise.
    m_fixHint = dimmedLabel(
        l10n::L10n::pick(u"Fix script name errors to run/save",
                         u"Korjaa skriptin nimen virheet, niin voit suorittaa tai tallentaa sen"));
    second->addWidget(m_fixHint);
    second->addStretch(1);
    body->addLayout(second);

    // A layout of its own, so that syncDynamicProperties() can clear and refill it without
    // touching the rows above or the time limit note below.
    m_dynamicProperties = new QVBoxLayout;
    m_dynamicProperties->setSpacing(8);
    body->addLayout(m_dynamicProperties);
    // This is wording and sets no limit. If the allowed time changes, the number has to be changed
    // in both languages here.
    body->addWidget(dimmedLabel(l10n::L10n::pick(
        u"Scripts are limited to 5 seconds execution time. Complex calculations may timeout.",
        u"Skriptin suoritusaika on rajattu 5 sekuntiin. Monimutkainen laskenta voi keskeytyä "
        u"aikarajaan.")));
    body->addStretch(1);
    return box;
}

// Creates the inputs for both script types at once. sync() shows the session search or the date
// range according to the type, so switching back and forth keeps what was typed into the search.
QWidget *CustomScriptTextField::buildOutput()
{
    QVBoxLayout *body = nullptr;
    QFrame *box = panel(l10n::L10n::pick(u"Preview / Output", u"Esikatselu / tuloste"),
                        QStringLiteral("scriptOutput"),
                        body);
    QPointer<CustomScriptTextField> self(this);

    m_sessionInput = new QWidget;
    auto *session = new QVBoxLayout(m_sessionInput);
    session->setContentsMargins(0, 0, 0, 0);
    session->addWidget(
        titleLabel(l10n::L10n::pick(u"Test Session Selection", u"Testiharjoituksen valinta")));
    session->addWidget(plainLabel(
        l10n::L10n::pick(u"Search and select a training session to test your script against:",
                         u"Hae ja valitse harjoitus, jolla skriptiä testataan:")));
    auto *search = new training_details_view::TrainingSessionSimpleSearchWidget(
        {.initialSession = std::nullopt,
         .onSessionSelected = [self](const std::optional<training::TrainingSession> &picked) {
             if (!self)
                 return;
             // Raising the count makes any read still under way outdated. It has to happen before
             // the new read starts, which takes the raised number as its own, and also when the
             // pick was cleared, so that a late answer cannot bring a session back.
             ++self->m_testSessionReads;
             // Dropped at once, so that a run started during the read does not use the session
             // picked before.
             self->m_state->setTestSession(std::nullopt);
             if (picked)
                 runtime::fireAndForget(takeStoredTestSession(self, picked->id()),
                                        QStringLiteral("script test session"));
         }});
    search->setObjectName(QStringLiteral("scriptTestSessionSearch"));
    session->addWidget(search);
    body->addWidget(m_sessionInput);

    m_dateInput = new QWidget;
    auto *dates = new QVBoxLayout(m_dateInput);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->addWidget(
        titleLabel(l10n::L10n::pick(u"Test Date Range Selection", u"Testijakson valinta")));
    dates->addWidget(plainLabel(l10n::L10n::pick(u"Configure the date range for testing:",
                                                 u"Määritä testauksen aikaväli:")));
    // Stays empty here; sync() puts the two date buttons in, as their captions contain the dates.
    m_dates = new QHBoxLayout;
    dates->addLayout(m_dates);
    dates->addWidget(dimmedLabel(l10n::L10n::pick(
        u"Note: Historical data from Start Date to End Date will be provided to the script.",
        u"Huom: skripti saa historiatiedot alkupäivästä loppupäivään.")));
    body->addWidget(m_dateInput);

    auto *outputLine = new QHBoxLayout;
    outputLine->addWidget(titleLabel(l10n::L10n::pick(u"Output", u"Tuloste")));
    outputLine->addStretch(1);
    m_outputSpinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Small);
    outputLine->addWidget(m_outputSpinner);
    body->addLayout(outputLine);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    body->addWidget(divider);
    // Refilled by syncOutput() on each sync(), while the heading, the small spinner and the
    // divider above it stay.
    m_outputBody = new QVBoxLayout;
    body->addLayout(m_outputBody);
    body->addStretch(1);
    return box;
}

QCoro::Task<void> CustomScriptTextField::takeStoredTestSession(QPointer<CustomScriptTextField> self,
                                                               QString id)
{
    // The number of this read, compared again after the wait. Picking A takes 1 and picking B
    // takes 2; when A's answer arrives late, 1 no longer equals 2 and it is dropped, whichever
    // read ends first.
    const std::uint64_t read = self->m_testSessionReads;
    // Held in the frame so that the controller outlives the read even if the editor is closed
    // meanwhile.
    const std::shared_ptr<custom_scripting::SettingsCustomScriptsPageController> controller =
        self->m_controller;
    std::optional<nlohmann::ordered_json> map;
    QString failure;
    try {
        auto reading = controller->readTestSession(id);
        map = co_await std::move(reading);
    } catch (...) {
        // Just remembered here and reported further down, after the check for a newer pick, so a
        // failed read that is already outdated shows no message.
        failure = runtime::errorMessage();
    }
    // Only the newest pick is taken.
    if (!self || read != self->m_testSessionReads)
        co_return;
    // Two ways to fail end here: an exception, shown with its own text, and a read that found no
    // session, shown as not stored. The test session stays cleared in both.
    if (!failure.isEmpty() || !map) {
        kit::showTavroloSnackbar(self,
                                 l10n::L10n::pick(u"Could not read the training session: ",
                                                  u"Harjoitusta ei voitu lukea: ")
                                     + (failure.isEmpty() ? l10n::L10n::pick(
                                            u"it is not stored", u"sitä ei ole tallennettu")
                                                          : failure),
                                 kit::SnackbarType::Error);
        co_return;
    }
    self->m_state->setTestSession(custom_scripting::TestSession{std::move(id), std::move(*map)});
}

QWidget *CustomScriptTextField::buildCodeSection()
{
    QVBoxLayout *body = nullptr;
    QFrame *box = panel(l10n::L10n::pick(u"Script Editor", u"Skriptieditori"),
                        QStringLiteral("scriptEditorSection"),
                        body);
    m_code = new ScriptCodeEditor;
    m_code->setFixedHeight(700);
    // Set before the connection below, so the initial text is not reported to the state as an
    // edit.
    m_code->setText(m_state->code());
    connect(m_code, &QsciScintilla::textChanged, this, [this] {
        // textChanged also fires when the program sets the text. m_syncing is true while sync()
        // does so, and then the change must not go back to the state it came from.
        if (!m_syncing)
            m_state->setCode(m_code->text());
    });
    body->addWidget(m_code);
    return box;
}

void CustomScriptTextField::sync()
{
    const CustomScriptEditorState &state = *m_state;
    // The flag has to enclose showText() closely: without it the write would return as setCode(),
    // and left on it would swallow the user's typing.
    m_syncing = true;
    m_code->showText(state.code());
    m_syncing = false;
    // setText() moves the cursor to the end and clears the undo history. Comparing first leaves
    // the field alone while the user types in the middle of the name, as the state then already
    // holds the same text.
    if (m_name->text() != state.name())
        m_name->setText(state.name());
    m_nameError->setText(state.nameError().value_or(QString()));
    m_nameError->setVisible(state.nameError().has_value());
    m_fixHint->setVisible(state.isNameInvalid());
    // Rebuilt from the state each time, so that added, renamed and deleted scripts appear in the
    // chooser. Without a selected script the value is empty.
    std::vector<QString> ids;
    for (const auto &script : state.savedScripts())
        ids.push_back(script.id);
    m_chooser->setItems(std::move(ids));
    m_chooser->setValue(state.selectedScript() ? std::optional(state.selectedScript()->id)
                                               : std::nullopt);
    m_type->setValue(state.scriptType() == ScriptType::Date ? QStringLiteral("date")
                                                            : QStringLiteral("session"));
    // Run and Save are held back separately: a running script does not stop a save, nor a save a
    // run, but an invalid name blocks both.
    m_run->setEnabled(!state.isRunning() && !state.isNameInvalid());
    m_save->setEnabled(!state.isSaving() && !state.isNameInvalid());
    // One reason serves the header label and both tooltips. An empty reason hides the label and
    // clears the tooltips.
    const QString blocked = state.runBlockedReason().value_or(QString());
    m_runBlocked->setText(blocked);
    m_runBlocked->setVisible(!blocked.isEmpty());
    m_run->setToolTip(blocked);
    m_save->setToolTip(blocked);
    // The mark stands while the code is the code that failed.
    const auto &result = state.lastResult();
    m_code->markRunError(result && result->errorAt && state.code() == state.lastRunCode()
                             ? std::optional<int>(result->errorAt->line)
                             : std::nullopt);
    m_delete->setEnabled(state.selectedScript().has_value());
    m_sessionInput->setVisible(state.scriptType() == ScriptType::Session);
    m_dateInput->setVisible(state.scriptType() == ScriptType::Date);
    // The buttons are made anew because their captions contain the dates. Clearing also removes
    // the stretch added at the end, which would otherwise pile up with each call.
    clearLayout(m_dates);
    QPointer<CustomScriptTextField> self(this);
    for (const bool start : {true, false}) {
        const common::DateTime &date = start ? state.testDates().start : state.testDates().end;
        // The callback remembers just which end it stands for and reads the range from the state
        // when it is pressed, so the picker's limits follow the dates valid at that moment.
        auto *field = new kit::TavroloOutlinedButton(
            (start ? l10n::L10n::pick(u"Start Date: ", u"Alkupäivä: ")
                   : l10n::L10n::pick(u"End Date: ", u"Loppupäivä: "))
                + dayText(date),
            [self, start] {
                if (self)
                    runtime::fireAndForget(pickTestDate(QPointer<QWidget>(self.data()),
                                                        self->m_state.get(),
                                                        start,
                                                        self->m_state->testDates()),
                                           QStringLiteral("script test date"));
            });
        field->setObjectName(start ? QStringLiteral("scriptTestStart")
                                   : QStringLiteral("scriptTestEnd"));
        m_dates->addWidget(field);
    }
    m_dates->addStretch(1);
    syncDynamicProperties();
    syncOutput();
}

void CustomScriptTextField::syncDynamicProperties()
{
    // Open forms are thrown away and rebuilt here too. Whatever the user has typed survives just
    // because the form passes each edit to the state, from which the new fields are filled.
    clearLayout(m_dynamicProperties);
    addResultVariables();
    addPreCalculatedMetrics();
    addUsedMetrics();
}

/// The metrics the script outputs.
void CustomScriptTextField::addResultVariables()
{
    const CustomScriptEditorState &state = *m_state;
    const custom_scripting::ResultVariableForm &form = state.variableForm();
    // These layouts have no parent yet; addPropertyList() nests them into the panel, which then
    // owns them.
    std::vector<QLayout *> rows;
    for (const auto &variable : state.resultVariables()) {
        auto *text = new QVBoxLayout;
        // Shown as it is written in a query: the variable "rtss" appears as "custom.rtss". The
        // stored name itself has no prefix.
        text->addWidget(plainLabel(QStringLiteral("custom.") + variable.variable));
        text->addWidget(dimmedLabel(variable.description));
        rows.push_back(text);
    }
    // The first text of each button is a fixed English object name and the second its translated
    // label. Reordering them would put the untranslated name into the tooltip. The form is built
    // while an add or an edit is under way and is null otherwise.
    addPropertyList(
        {.title = l10n::L10n::pick(u"Result Queryable Metrics", u"Kyseltävät tulosmittarit"),
         .add = {QStringLiteral("Add Variable"),
                 l10n::L10n::pick(u"Add Variable", u"Lisää muuttuja")},
         .edit = {QStringLiteral("Edit Variable"),
                  l10n::L10n::pick(u"Edit Variable", u"Muokkaa muuttujaa")},
         .remove = {QStringLiteral("Remove Variable"),
                    l10n::L10n::pick(u"Remove Variable", u"Poista muuttuja")},
         .emptyHint = l10n::L10n::pick(
             u"No result variables defined. Click + to add variables that this script will "
             u"output. You can then use the metrics as custom metrics like "
             u"\"custom.my_metric\".",
             u"Tulosmuuttujia ei ole määritetty. Lisää + -painikkeella muuttujat, jotka skripti "
             u"tuottaa. Niitä voi sitten käyttää omina mittareina, kuten \"custom.my_metric\"."),
         .startAdding = &CustomScriptEditorState::startAddingVariable,
         .startEditing = &CustomScriptEditorState::startEditingVariable,
         .removeAt = &CustomScriptEditorState::removeVariable},
        form.editing,
        form.adding || form.editing ? buildVariableForm(form) : nullptr,
        rows);
}

// Serves both adding and editing: the fields come from the form state, and just the title and the
// confirm button differ between the two.
QWidget *CustomScriptTextField::buildVariableForm(const custom_scripting::ResultVariableForm &form)
{
    QPointer<CustomScriptTextField> self(this);
    QVBoxLayout *formLayout = nullptr;
    QFrame *formBox =
        propertyForm(QStringLiteral("scriptVariableForm"),
                     form.adding ? l10n::L10n::pick(u"Add New Variable", u"Lisää uusi muuttuja")
                                 : l10n::L10n::pick(u"Edit Variable", u"Muokkaa muuttujaa"),
                     formLayout);
    auto *fields = new QHBoxLayout;
    // The prefix stands as a fixed label in front of the field, so the user types the bare name.
    fields->addWidget(plainLabel(QStringLiteral("custom.")));
    auto *name = new QLineEdit(form.name);
    name->setObjectName(QStringLiteral("Variable Name"));
    name->setPlaceholderText(l10n::L10n::pick(u"e.g., rtss", u"esim. rtss"));
    auto *description = new QLineEdit(form.description);
    description->setObjectName(QStringLiteral("Description"));
    description->setPlaceholderText(l10n::L10n::pick(u"Describe what this variable represents",
                                                     u"Kuvaa, mitä muuttuja esittää"));
    fields->addWidget(name, 1);
    fields->addWidget(description, 2);
    formLayout->addLayout(fields);
    auto *checks = new QHBoxLayout;
    auto *intraDay = new QCheckBox(l10n::L10n::pick(u"Is Intra-Day", u"Päivänsisäinen"));
    intraDay->setChecked(form.intraDay);
    auto *categorizable = new QCheckBox(l10n::L10n::pick(u"Is Categorizable", u"Luokiteltava"));
    categorizable->setChecked(form.categorizable);
    checks->addWidget(intraDay);
    checks->addWidget(categorizable);
    checks->addStretch(1);
    formLayout->addLayout(checks);
    // Sends all four fields together on a change of any one, so the state holds the complete form
    // and a rebuild in between loses nothing. The captured fields are children of the form box,
    // which is also the context of the connections, so they end together.
    const auto push = [self, name, description, intraDay, categorizable] {
        if (self)
            self->m_state->setVariableFormFields(name->text(),
                                                 description->text(),
                                                 intraDay->isChecked(),
                                                 categorizable->isChecked());
    };
    connect(name, &QLineEdit::textEdited, formBox, push);
    connect(description, &QLineEdit::textEdited, formBox, push);
    connect(intraDay, &QCheckBox::toggled, formBox, push);
    connect(categorizable, &QCheckBox::toggled, formBox, push);
    // Both captions lead to the same save step; whether it adds a variable or replaces one is for
    // the state to settle from its form.
    finishPropertyForm(formLayout,
                       form.message,
                       form.adding
                           ? ButtonText{QStringLiteral("Save Variable"),
                                        l10n::L10n::pick(u"Save Variable", u"Tallenna muuttuja")}
                           : ButtonText{QStringLiteral("Update Variable"),
                                        l10n::L10n::pick(u"Update Variable", u"Päivitä muuttuja")},
                       &CustomScriptEditorState::saveNewVariable,
                       &CustomScriptEditorState::cancelAddingVariable);
    return formBox;
}

/// The metrics read for the script before it runs.
void CustomScriptTextField::addPreCalculatedMetrics()
{
    const CustomScriptEditorState &state = *m_state;
    const custom_scripting::PreCalculatedForm &pre = state.preCalculatedForm();
    std::vector<QLayout *> rows;
    for (const auto &metric : state.preCalculated()) {
        auto *text = new QVBoxLayout;
        text->addWidget(plainLabel(metric.toString()));
        rows.push_back(text);
    }
    // Built on the same frame as the result variables. What differs are the texts, the form and
    // the three steps, passed as member pointers, so a change to the layout of rows and buttons
    // belongs in addPropertyList().
    addPropertyList(
        {.title = l10n::L10n::pick(u"Pre-calculated Metrics", u"Valmiiksi lasketut mittarit"),
         .add = {QStringLiteral("Add Pre-calculated Metric"),
                 l10n::L10n::pick(u"Add Pre-calculated Metric",
                                  u"Lisää valmiiksi laskettu mittari")},
         .edit = {QStringLiteral("Edit Metric"),
                  l10n::L10n::pick(u"Edit Metric", u"Muokkaa mittaria")},
         .remove = {QStringLiteral("Remove Metric"),
                    l10n::L10n::pick(u"Remove Metric", u"Poista mittari")},
         .emptyHint = l10n::L10n::pick(
             u"No pre-calculated metrics defined. Click + to add metrics with optional lookback "
             u"days. The metrics will be available in your script as a List where each item "
             u"contains the metric data for different time periods.",
             u"Valmiiksi laskettuja mittareita ei ole määritetty. Lisää + -painikkeella mittarit "
             u"ja halutessasi päivät, joilta ne haetaan taaksepäin. Mittarit ovat skriptin "
             u"käytössä listana, jonka jokainen alkio sisältää mittarin tiedot eri ajanjaksolta."),
         .startAdding = &CustomScriptEditorState::startAddingPreCalculatedVariable,
         .startEditing = &CustomScriptEditorState::startEditingPreCalculatedVariable,
         .removeAt = &CustomScriptEditorState::removePreCalculatedVariable},
        pre.editing,
        pre.adding || pre.editing ? buildPreCalculatedForm(pre) : nullptr,
        rows);
}

QWidget *
CustomScriptTextField::buildPreCalculatedForm(const custom_scripting::PreCalculatedForm &pre)
{
    // Captured by the callback below in place of this, so an edit handled after the editor is gone
    // is ignored.
    QPointer<CustomScriptTextField> self(this);
    QVBoxLayout *formLayout = nullptr;
    QFrame *formBox =
        propertyForm(QStringLiteral("scriptPreCalculatedForm"),
                     pre.adding ? l10n::L10n::pick(u"Add Pre-calculated Metric",
                                                   u"Lisää valmiiksi laskettu mittari")
                                : l10n::L10n::pick(u"Edit Pre-calculated Metric",
                                                   u"Muokkaa valmiiksi laskettua mittaria"),
                     formLayout);
    formLayout->addWidget(dimmedLabel(
        l10n::L10n::pick(u"You can add both regular metrics (e.g., polar.sleep.hrv_rmssd) and "
                         u"custom metrics (e.g., custom.fitness_ctl)",
                         u"Voit lisätä sekä tavallisia mittareita (esim. "
                         u"polar.sleep.hrv_rmssd) että omia mittareita (esim. "
                         u"custom.fitness_ctl)")));
    auto *fields = new QHBoxLayout;
    auto *metric = new QLineEdit(pre.metric);
    metric->setObjectName(QStringLiteral("Metric Name"));
    metric->setPlaceholderText(l10n::L10n::pick(u"e.g., training.distance or sleep.duration",
                                                u"esim. training.distance tai sleep.duration"));
    // The look-back is kept as the text that was typed, not as a number, so an unfinished or
    // invalid entry survives a rebuild of the form. Nothing here checks it.
    auto *lookback = new QLineEdit(pre.lookback);
    lookback->setObjectName(QStringLiteral("Lookback Days"));
    lookback->setPlaceholderText(l10n::L10n::pick(u"e.g., 1", u"esim. 1"));
    fields->addWidget(metric, 3);
    fields->addWidget(lookback, 1);
    formLayout->addLayout(fields);
    const auto push = [self, metric, lookback] {
        if (self)
            self->m_state->setPreCalculatedFormFields(metric->text(), lookback->text());
    };
    connect(metric, &QLineEdit::textEdited, formBox, push);
    connect(lookback, &QLineEdit::textEdited, formBox, push);
    finishPropertyForm(formLayout,
                       pre.message,
                       pre.adding
                           ? ButtonText{QStringLiteral("Save Metric"),
                                        l10n::L10n::pick(u"Save Metric", u"Tallenna mittari")}
                           : ButtonText{QStringLiteral("Update Metric"),
                                        l10n::L10n::pick(u"Update Metric", u"Päivitä mittari")},
                       &CustomScriptEditorState::savePreCalculatedVariable,
                       &CustomScriptEditorState::cancelPreCalculatedVariable);
    return formBox;
}

// Lays out one list of the properties panel: title with its add button, the open form if there is
// one, then a row per entry with edit and remove. The rows pass into the panel's ownership. It
// appends to m_dynamicProperties, so the order of the calls is the order on the screen.
void CustomScriptTextField::addPropertyList(const PropertyList &list,
                                            bool editing,
                                            QWidget *form,
                                            const std::vector<QLayout *> &rows)
{
    CustomScriptEditorState *state = m_state.get();
    auto *title = new QHBoxLayout;
    title->addWidget(titleLabel(list.title));
    auto *add = iconButton(
        kit::icons::plus, list.add.name, list.add.label, whileShown(this, state, list.startAdding));
    // Adding cannot be started while an entry is being edited, as the list shows a single form for
    // both.
    add->setEnabled(!editing);
    title->addWidget(add);
    title->addStretch(1);
    m_dynamicProperties->addLayout(title);
    if (form)
        m_dynamicProperties->addWidget(form);
    // Counted in int because whileShown() deduces its argument types from both the step and the
    // value passed; a std::size_t index would not match a step that takes an int and would not
    // compile.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        auto *item = new QHBoxLayout;
        item->addLayout(rows[static_cast<std::size_t>(i)], 1);
        item->addWidget(iconButton(kit::icons::pencil,
                                   list.edit.name,
                                   list.edit.label,
                                   whileShown(this, state, list.startEditing, i)));
        item->addWidget(iconButton(kit::icons::trash,
                                   list.remove.name,
                                   list.remove.label,
                                   whileShown(this, state, list.removeAt, i)));
        m_dynamicProperties->addLayout(item);
    }
    // The hint explains an empty list and gives way as soon as a form is open, even before the
    // first entry is saved.
    if (rows.empty() && !form)
        m_dynamicProperties->addWidget(dimmedLabel(list.emptyHint));
}

// Ends both kinds of form in the same way: the message of a refused save, if there is one, and
// below it cancel and confirm at the right edge. The buttons call the state directly, and the form
// closes or changes when the next sync() rebuilds the list.
void CustomScriptTextField::finishPropertyForm(QVBoxLayout *body,
                                               const std::optional<QString> &message,
                                               const ButtonText &confirm,
                                               void (CustomScriptEditorState::*save)(),
                                               void (CustomScriptEditorState::*cancel)())
{
    CustomScriptEditorState *state = m_state.get();
    if (message)
        body->addWidget(errorLabel(*message));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(iconButton(kit::icons::close,
                                  QStringLiteral("Cancel"),
                                  l10n::L10n::pick(u"Cancel", u"Peruuta"),
                                  whileShown(this, state, cancel)));
    actions->addWidget(
        iconButton(kit::icons::check, confirm.name, confirm.label, whileShown(this, state, save)));
    body->addLayout(actions);
}

/// The metrics the script reads, four a row, each outlined in its domain's colour.
void CustomScriptTextField::addUsedMetrics()
{
    const CustomScriptEditorState &state = *m_state;
    // A script that reads no metrics gets neither the heading nor an empty grid.
    if (!state.usedMetrics().isEmpty()) {
        m_dynamicProperties->addWidget(
            titleLabel(l10n::L10n::pick(u"Used metrics", u"Käytetyt mittarit")));
        auto *used = new QGridLayout;
        used->setSpacing(6);
        const auto brightness = kit::ThemeService::current().brightness();
        for (int i = 0; i < state.usedMetrics().size(); ++i) {
            const QString &metric = state.usedMetrics()[i];
            auto *label = new display_blocks::OutlinedText(
                metric, QColor::fromRgba(kit_core::getColorForVariable(metric, brightness).argb));
            label->setObjectName(QStringLiteral("scriptUsedMetric"));
            // Row and column follow from the index: the sixth metric has index 5 and lands in row
            // 1, column 1, both counted from 0.
            used->addWidget(label, i / 4, i % 4, Qt::AlignLeft);
        }
        // Column 4 lies just past the four in use and stays empty. Giving it the spare width keeps
        // the metrics packed at the left.
        used->setColumnStretch(4, 1);
        m_dynamicProperties->addLayout(used);
    }
}

void CustomScriptTextField::syncOutput()
{
    const CustomScriptEditorState &state = *m_state;
    clearLayout(m_outputBody);
    m_outputSpinner->setVisible(state.isRunning());
    // A running script shows a spinner and nothing else, so the former result cannot be taken for
    // the new one.
    if (state.isRunning()) {
        m_outputBody->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        return;
    }
    if (const auto &result = state.lastResult()) {
        if (!result->errors.isEmpty()) {
            m_outputBody->addWidget(
                errorLabel(l10n::L10n::pick(u"Script Errors:", u"Skriptin virheet:")));
            auto *errors = errorLabel(result->errors.join(u'\n'));
            errors->setObjectName(QStringLiteral("scriptErrors"));
            m_outputBody->addWidget(errors);
        }
        if (!result->logs.isEmpty()) {
            m_outputBody->addWidget(
                titleLabel(l10n::L10n::pick(u"Script Logs:", u"Skriptin lokit:")));
            // The lines go into one plain label, so output that looks like markup is printed as it
            // came.
            auto *logs = plainLabel(result->logs.join(u'\n'));
            logs->setObjectName(QStringLiteral("scriptLogs"));
            QFont font(QStringLiteral("JetBrains Mono"));
            font.setPixelSize(11);
            logs->setFont(font);
            m_outputBody->addWidget(logs);
        }
        // A failed run has no value of its own to show: what came back is only its input.
        if (result->errors.isEmpty())
            showResultValue(*result);
    }
    // Outside the block above on purpose of its meaning: this error is kept apart from the run
    // result and can appear with or without one.
    if (const auto &error = state.lastError())
        m_outputBody->addWidget(errorLabel(l10n::L10n::pick(u"Error: ", u"Virhe: ") + *error));
}

void CustomScriptTextField::showResultValue(const scripting::ScriptRunResult &result)
{
    // The script's own value first, opened; a session script's also as merged over the
    // session's map, closed below it.
    nlohmann::ordered_json own = result.output;
    const bool session = m_state->scriptType() == ScriptType::Session;
    // A session script's single entry is taken out of its list: [{"rtss": 80}] is shown as
    // {"rtss": 80}. Lists with no entry or several stay lists, as do those of a date script. The
    // assignment from its own element works because the JSON type takes the new value by copy
    // before it lets go of the old one.
    if (session && own.is_array() && own.size() == 1)
        own = own.front();
    // Lists and objects open as a tree. A single value is printed as JSON, so the text ok appears
    // in quotes and a missing value as null.
    if (own.is_array() || own.is_object()) {
        auto *tree = new JsonTreeWidget(l10n::L10n::pick(u"Script Result", u"Skriptin tulos"));
        tree->setObjectName(QStringLiteral("scriptOwnResult"));
        tree->setValue(std::move(own));
        tree->expandRoot();
        m_outputBody->addWidget(tree);
    } else {
        auto *text = plainLabel(QString::fromStdString(own.dump()));
        text->setObjectName(QStringLiteral("scriptOwnResult"));
        m_outputBody->addWidget(text);
    }
    // The merged map is shown for session scripts, and just when it is a list or an object. It is
    // left closed, as it repeats the session's own data around the script's values.
    if (session && (result.value.is_array() || result.value.is_object())) {
        auto *merged = new JsonTreeWidget(l10n::L10n::pick(
            u"Session map with the script's values", u"Harjoituksen tiedot skriptin arvoineen"));
        merged->setObjectName(QStringLiteral("scriptMergedResult"));
        merged->setValue(result.value);
        m_outputBody->addWidget(merged);
    }
}

bool CustomScriptTextField::hasUnsavedEdits() const
{
    return m_state->hasUnsavedEdits();
}

QCoro::Task<bool> CustomScriptTextField::saveUnsavedEdits()
{
    const QPointer<CustomScriptTextField> self(this);
    // The outcome is not taken from the save itself but from whether edits are still unsaved
    // afterwards. An editor deleted during the wait counts as not saved, so the caller gets false.
    auto saving = m_state->saveScript();
    co_await std::move(saving);
    // A refused or failed save keeps the edits, and the editor has said why.
    co_return self && !self->m_state->hasUnsavedEdits();
}

void CustomScriptTextField::discardUnsavedEdits()
{
    // Held as a copy, so loading may replace the selected script in the state while its content is
    // being read. Without a selected script there is no stored text to return to, and the editor
    // goes back to its default state.
    if (const auto selected = m_state->selectedScript())
        m_state->loadScriptContent(*selected);
    else
        m_state->resetToDefaultState();
}

QWidget *createCustomScriptsPage(runtime::ServiceRegistry &registry)
{
    // Created without a parent, so the caller has to take ownership. The editor is a child of the
    // page and is deleted with it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("settingsCustomScriptsPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(new CustomScriptTextField(
        registry.find<custom_scripting::SettingsCustomScriptsPageController>(), registry, page));
    return page;
}

} // namespace tavrolo::custom_scripting_ui
