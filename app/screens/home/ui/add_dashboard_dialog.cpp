/*
 * Shows the form for a new dashboard, as a pushed page on narrow windows and as a dialog on wide
 * ones. User edits go into m_form first, and sync() then copies the form's state to the controls,
 * so the form stays the single source of what is shown. create() submits the form, passes a
 * successful result to the callback and closes. The opening function supplies both callbacks: one
 * starts the creation on the controller, the other closes whichever surface was opened.
 */
#include "screens/home/ui/add_dashboard_dialog.h"

#include "common/ui_util.h"
#include "features/home/home_page_controller.h"
#include "features/integrations/integration_names.h"
#include "features/integrations/integration_services.h"
#include "l10n/app_localizations.h"
#include "l10n/l10n.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "runtime/tasks.h"
#include "screens/home/ui/choice_row.h"
#include "screens/home/ui/premade_dashboard_picker.h"
#include "ui_kit/kit/choice/tavrolo_segmented_control.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tavrolo::home {

namespace {

using dashboard::DashboardLayoutType;
using l10n::L10n;
using Tab = AddDashboardForm::Tab;
constexpr int addDialogWidth = 600;

struct LayoutChoice
{
    DashboardLayoutType type;
    const char *title;
    const char *line;
};

// The rows are built in this order and sync() pairs row i with entry i, so the two lists must stay
// parallel. The texts are read as Latin-1.
constexpr LayoutChoice layoutChoices[] = {
    {DashboardLayoutType::Grid, "Grid Layout", "Traditional grid-based dashboard layout"},
    {DashboardLayoutType::Lane, "Lanes Layout", "Side-by-side lanes layout"},
};

} // namespace

// The tab switch, the name field and the picker must all exist before the closing sync(), which
// dereferences them without a check.
AddDashboardDialogContent::AddDashboardDialogContent(std::vector<QString> existingNames,
                                                     CreateAction onCreate,
                                                     std::function<void()> close,
                                                     bool narrow,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_form(std::move(existingNames))
    , m_onCreate(std::move(onCreate))
    , m_close(std::move(close))
{
    setObjectName(QStringLiteral("add-dashboard-content"));
    // A narrow page sets the width itself through its resizable scroll area.
    if (!narrow)
        setFixedWidth(addDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(16);
    m_tabSwitch = new kit::TavroloSegmentedControl<Tab>(
        {.segments = {{Tab::Manual, QStringLiteral("Manual")},
                      {Tab::Premade, QStringLiteral("Pre-made")}},
         .value = Tab::Manual,
         .onChanged = [this](const Tab &tab) {
             m_form.switchTab(tab);
             sync();
         }});
    column->addWidget(m_tabSwitch);
    auto *tabs = new QStackedWidget(this);
    m_tabs = tabs;
    // The manual tab must be added first and the picker second, because sync() selects them by
    // index 0 and 1.
    tabs->addWidget(buildManualTab(narrow));
    m_picker = new PremadeDashboardPicker(
        {.trainingLabel = L10n::pick(u"Training source", u"Harjoittelun lähde"),
         .recoveryLabel = L10n::pick(u"Recovery source", u"Palautumisen lähde"),
         .sourceName = integrations::getIntegrationDisplayName,
         .listHeight = 200,
         .stacked = false},
        PremadeDashboardPicker::editing(m_form, [this] { sync(); }));
    tabs->addWidget(m_picker);
    column->addWidget(tabs);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // The narrow page has no Cancel button; leaving it is up to the page navigation.
    if (!narrow) {
        auto *cancel = new kit::TavroloTextButton(QStringLiteral("Cancel"),
                                                  {.onPressed = [this] { m_close(); }});
        cancel->setObjectName(QStringLiteral("add-dashboard-cancel"));
        actions->addWidget(cancel);
    }
    auto *add = new kit::TavroloButton(QStringLiteral("Add"),
                                       {.onPressed = [this] { create(); }, .shrinkWrap = !narrow});
    add->setObjectName(QStringLiteral("add-dashboard-add"));
    actions->addWidget(add, narrow ? 1 : 0);
    column->addLayout(actions);
    sync();
}

// Sets m_name and, on wide windows, fills m_layoutChoices. On narrow windows that list stays
// empty, so the form keeps its initial layout type and the row loop in sync() does nothing.
QWidget *AddDashboardDialogContent::buildManualTab(bool narrow)
{
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    m_name = new kit::TavroloTextField({.field = {.label = QStringLiteral("Name"),
                                                  .autofocus = true,
                                                  .onChanged = [this](const QString &text) {
                                                      // The form takes the text before sync() runs, so the
                                                      // error shown belongs to the new name and not to the
                                                      // previous one.
                                                      m_form.editName(text);
                                                      sync();
                                                  }}});
    m_name->setObjectName(QStringLiteral("add-dashboard-name"));
    column->addWidget(m_name);
    if (!narrow) {
        auto *heading = new QLabel(QStringLiteral("Layout Type"), tab);
        QFont bold = heading->font();
        bold.setWeight(QFont::Bold);
        heading->setFont(bold);
        column->addWidget(heading);
        for (const auto &choice : layoutChoices) {
            // The row's callback runs after the loop has ended, so it captures its own copy of the
            // type.
            const auto type = choice.type;
            auto *row = new ChoiceRow(
                QString::fromLatin1(choice.title),
                QString::fromLatin1(choice.line),
                type == m_form.layoutType,
                false,
                [this, type] {
                    m_form.layoutType = type;
                    sync();
                },
                tab);
            row->setObjectName(type == DashboardLayoutType::Grid
                                   ? QStringLiteral("add-dashboard-layout-grid")
                                   : QStringLiteral("add-dashboard-layout-lane"));
            column->addWidget(row);
            m_layoutChoices.push_back(row);
        }
    }
    column->addStretch(1);
    return tab;
}

// Writes the form's state to the controls and never the other way round. It has to run after every
// change to the form, including one made through form().
void AddDashboardDialogContent::sync()
{
    // m_tabSwitch and m_tabs are held as plain QWidget pointers; these unchecked casts must name
    // the types the constructor created.
    static_cast<kit::TavroloSegmentedControl<Tab> *>(m_tabSwitch)->setValue(m_form.tab);
    static_cast<QStackedWidget *>(m_tabs)->setCurrentIndex(m_form.tab == Tab::Manual ? 0 : 1);
    // A name without an error passes an empty text, which replaces any earlier message.
    m_name->setErrorText(m_form.nameError().value_or(QString()));
    for (std::size_t i = 0; i < m_layoutChoices.size(); ++i)
        static_cast<ChoiceRow *>(m_layoutChoices[i])
            ->setChosen(layoutChoices[i].type == m_form.layoutType);
    // The error text is computed only when the form wants it shown; otherwise the picker gets no
    // value.
    m_picker->sync(m_form.premade,
                   m_form.showsPremadeError() ? std::optional(m_form.premadeError(
                       l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english())))
                                              : std::nullopt);
}

// Reached from the Add button and from the Return key. A failed submit leaves the content open,
// and the user can correct the form and try again.
void AddDashboardDialogContent::create()
{
    // A second press after a successful one must not create the same dashboard twice.
    if (m_created)
        return;
    // Without a current localization the error texts fall back to English.
    const auto texts = l10n::AppLocalizations::of().value_or(l10n::AppLocalizations::english());
    auto creation = m_form.submit(texts);
    // Runs before the result is checked, so a rejected submit also brings its errors to the
    // controls.
    sync();
    if (!creation)
        return;
    // Set before the callbacks, so that a create() call arriving while they run returns at once.
    m_created = true;
    m_onCreate(std::move(*creation));
    // Comes last because closing ends the surface this widget lives in; no member is used
    // afterwards.
    m_close();
}

// Other keys go to the base class, which by default leaves them ignored so that a parent widget
// can handle them.
void AddDashboardDialogContent::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return) {
        create();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Awaits nothing itself: the creation and the wide dialog each run as a separate task, so the
// caller is not held until the user finishes.
QCoro::Task<void> openAddDashboardDialog(QWidget *context,
                                         std::shared_ptr<HomePageController> controller)
{
    // Decided once on opening; resizing the window later does not switch between page and dialog.
    const bool narrow = common::isMobileSize(context->window()->width());
    // The captured shared pointer keeps the controller alive for as long as the content holds this
    // callback. The creation is taken by value so that its name and widgets can be moved on.
    const auto onCreate = [controller](AddDashboardForm::Creation creation) {
        runtime::fireAndForget(controller->addDashboard(std::move(creation.name),
                                                        std::move(creation.widgets),
                                                        creation.layoutType),
                               QStringLiteral("add dashboard"));
    };
    const auto names = controller->dashboardNames.value();
    if (narrow) {
        // The close callback is needed before the page exists, so it captures a shared slot that
        // is filled in below. The QPointer in the slot turns null when the page is destroyed,
        // which makes a late close do nothing.
        auto page = std::make_shared<QPointer<QWidget>>();
        auto *content = new AddDashboardDialogContent(
            names,
            onCreate,
            [page] {
                if (*page) {
                    if (auto *navigator = navigation::MobileNavigationHelper::navigatorFor(*page))
                        navigator->maybePop();
                }
            },
            true);
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        // The scroll area takes ownership of the content, so both are destroyed together.
        scroll->setWidget(content);
        *page = scroll;
        navigation::MobileNavigationHelper::to(
            scroll, QStringLiteral("Add dashboard"), {.context = context});
        co_return;
    }
    // The same kind of slot as for the page, but it tracks the content itself, since that is what
    // is passed to the overlay host.
    auto surface = std::make_shared<QPointer<QWidget>>();
    auto *content = new AddDashboardDialogContent(
        names,
        onCreate,
        [surface] {
            // Cancel and a successful Add both end here with true, so the result does not tell
            // whether a dashboard was created; the waiting task drops it.
            if (*surface)
                kit::OverlayHost::finish(*surface, true);
        },
        false);
    *surface = content;
    // The two widgets are passed as arguments and not captured: a coroutine copies its parameters
    // into its own frame, while captures would live in the temporary lambda, which is gone once
    // this statement ends.
    runtime::fireAndForget(
        [](QWidget *at, QWidget *shown) -> QCoro::Task<void> {
            // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
            auto dialog = kit::TavroloDialog::show<bool>(
                at, shown, {.title = QStringLiteral("New Dashboard")});
            (void)co_await std::move(dialog);
        }(context, content),
        QStringLiteral("add dashboard dialog"));
}

} // namespace tavrolo::home
