/*
 * Lets the user turn a saved route plan into planned sessions, either in a dialog or as the body
 * of a page sheet. The widget starts with a spinner while loadPlans() reads the repository;
 * rebuild() then lays out the controls once, and later choices go through rebuildPreview(), which
 * redraws the day rows and sets the button states. The selection, start date and two checkboxes
 * live in members that both the preview and import() read. import() passes them to the planning
 * state and finishes the overlay with the number created, which the awaiting show function
 * returns.
 */
#include "screens/planning/ui/route_plan_import_dialog.h"

#include "features/planning/state/planning_state.h"
#include "features/routes/route_plan_repository.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/confirming_page_sheet.h"
#include "screens/planning/ui/internal/dialog_actions.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/planning_dialog_rules.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/time_range/tavrolo_date_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning {
namespace {

using internal::pick;
using internal::textLabel;

constexpr int importWidth = 520;
constexpr int previewHeight = 200;

QString importTitle()
{
    return pick(u"Import route plan", u"Tuo reittisuunnitelma");
}

QString importDescription()
{
    return pick(u"Import a saved route plan as planned sessions into your calendar.",
                u"Tuo tallennettu reittisuunnitelma kalenteriin suunniteltuina harjoituksina.");
}

} // namespace

RoutePlanImportDialog::RoutePlanImportDialog(
    QPointer<PlanningState> planningState,
    common::DateTime initialDate,
    std::shared_ptr<routes::RoutePlanRepository> repository,
    bool asDialog,
    QWidget *parent)
    : QWidget(parent)
    , m_planning(std::move(planningState))
    , m_initialDate(initialDate)
    , m_asDialog(asDialog)
{
    setObjectName(QStringLiteral("route-plan-import-dialog"));
    // Only the dialog form has a fixed width; as a sheet body the widget takes the width it is
    // given.
    if (asDialog)
        setFixedWidth(importWidth);
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    // The dialog gets this text as its message from showRoutePlanImportDialog(), so only the sheet
    // form draws it.
    if (!asDialog)
        m_content->addWidget(textLabel(importDescription(), 14, false, this));
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium, {}, {}, this);
    spinner->setObjectName(QStringLiteral("route-import-loading"));
    m_content->addWidget(spinner, 0, Qt::AlignCenter);
    // This stays last: a QCoro task starts running at once, and without a repository loadPlans()
    // never waits, so rebuild() can run before the constructor returns and needs the layout in
    // place.
    runtime::fireAndForget(loadPlans(std::move(repository)), QStringLiteral("route plans"));
}

QCoro::Task<void>
RoutePlanImportDialog::loadPlans(std::shared_ptr<routes::RoutePlanRepository> repository)
{
    // The read may finish after the user has closed the dialog. Results therefore stay in a local
    // until the guard is checked, and members are reached through it.
    const QPointer<RoutePlanImportDialog> self(this);
    std::vector<routes::RoutePlan> plans;
    if (repository) {
        try {
            auto reading = repository->getAllPlans();
            plans = co_await std::move(reading);
        } catch (...) {
            // An empty list: the dialog then says there is nothing to import.
            logging::getLogger().error(QStringLiteral("Failed to load route plans"),
                                       runtime::errorMessage(std::current_exception()));
            plans.clear();
        }
    } else {
        logging::getLogger().error(QStringLiteral("Failed to load route plans"),
                                   QStringLiteral("no route plan repository"));
    }
    if (!self)
        co_return;
    self->m_plans = std::move(plans);
    // The first plan is chosen up front, so the preview has something to show and Import can be
    // used without touching the dropdown. With no plans the selection stays empty.
    if (!self->m_plans.empty())
        self->m_selected = self->m_plans.front();
    // The caller's date becomes the start until pickStartDate() replaces it, so after loading the
    // override holds a value.
    self->m_startOverride = self->m_initialDate;
    // Must come before rebuild(), because rebuildPreview() returns early while loading is set.
    self->m_loading = false;
    self->rebuild();
}

common::DateTime RoutePlanImportDialog::effectiveStartDate() const
{
    // The button text, the preview and the picker's initial day all ask here, so they agree on one
    // start date.
    return effectiveRoutePlanStart(m_startOverride, m_selected, common::DateTime::now());
}

void RoutePlanImportDialog::rebuild()
{
    // Clears the spinner, and with it the description the constructor added, which is why the
    // description is added again below.
    kit::discardLayoutItems(m_content);
    if (!m_asDialog)
        m_content->addWidget(textLabel(importDescription(), 14, false, this));

    std::vector<QString> ids;
    for (const routes::RoutePlan &plan : m_plans)
        ids.push_back(plan.id);
    // The change callback is written before the dropdown exists, so it holds a shared slot that is
    // filled right after construction. The guarded pointer in the slot makes a late call harmless.
    // The two checkboxes below use the same pattern.
    auto dropdownRef = std::make_shared<QPointer<kit::TavroloDropdownButton<QString>>>();
    auto *dropdown = new kit::TavroloDropdownButton<QString>(
        {.value = m_selected ? std::optional<QString>(m_selected->id) : std::nullopt,
         .onChanged =
             [this, dropdownRef](const QString &id) {
                 selectPlan(id);
                 // The chosen value is written back to the control so that it shows what the
                 // member now holds.
                 if (*dropdownRef)
                     (*dropdownRef)->setValue(id);
             },
         .items = ids,
         .itemLabel =
             [this](const QString &id) {
                 // The dropdown's items are plan ids, so the text is looked up for each one; an id
                 // that matches no plan gets an empty label.
                 for (const routes::RoutePlan &plan : m_plans) {
                     if (plan.id == id)
                         return routePlanEntryLabel(plan);
                 }
                 return QString();
             },
         .look = {.placeholder = {}, .label = pick(u"Route plan", u"Reittisuunnitelma")}},
        this);
    *dropdownRef = dropdown;
    dropdown->setObjectName(QStringLiteral("route-import-plan"));
    m_content->addWidget(dropdown);

    // Made without text: rebuildPreview() writes the start date on it, here and after each change.
    m_start = new kit::TavroloOutlinedButton(
        {},
        [self = QPointer(this)] {
            if (self)
                runtime::fireAndForget(self->pickStartDate(), QStringLiteral("import start date"));
        },
        this);
    m_start->setObjectName(QStringLiteral("route-import-start"));
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_start);
    startRow->addStretch(1);
    m_content->addLayout(startRow);

    auto keepRef = std::make_shared<QPointer<kit::TavroloCheckbox>>();
    auto *keep = new kit::TavroloCheckbox(
        m_keepRestDays,
        [this, keepRef](bool value) {
            setKeepRestDays(value);
            if (*keepRef)
                (*keepRef)->setValue(value);
        },
        pick(u"Keep rest days (skip session creation)",
             u"Säilytä lepopäivät (älä luo harjoituksia)"),
        this);
    *keepRef = keep;
    keep->setObjectName(QStringLiteral("route-import-keep-rest"));
    m_content->addWidget(keep);
    auto prefixRef = std::make_shared<QPointer<kit::TavroloCheckbox>>();
    auto *prefix = new kit::TavroloCheckbox(
        m_prefixTitle,
        [this, prefixRef](bool value) {
            // Unlike the rest-day choice, this one isn't an input of the preview, so no rows are
            // redrawn; import() reads the member.
            m_prefixTitle = value;
            if (*prefixRef)
                (*prefixRef)->setValue(value);
        },
        pick(u"Prefix template title with route name", u"Lisää mallin otsikon eteen reitin nimi"),
        this);
    *prefixRef = prefix;
    prefix->setObjectName(QStringLiteral("route-import-prefix"));
    m_content->addWidget(prefix);

    m_content->addWidget(textLabel(pick(u"Preview", u"Esikatselu"), 14, true, this));
    auto *preview = new QScrollArea(this);
    preview->setObjectName(QStringLiteral("route-import-preview"));
    preview->setFrameShape(QFrame::NoFrame);
    preview->setWidgetResizable(true);
    // The fixed height keeps a long plan from stretching the dialog; the rows scroll inside it.
    preview->setFixedHeight(previewHeight);
    auto *rows = new QWidget;
    m_previewRows = new QVBoxLayout(rows);
    m_previewRows->setContentsMargins(0, 0, 0, 0);
    m_previewRows->setSpacing(4);
    preview->setWidget(rows);
    m_content->addWidget(preview);

    const internal::DialogActions actions =
        internal::dialogActions(this,
                                {.cancel = pick(u"Cancel", u"Peruuta"),
                                 .cancelName = QStringLiteral("route-import-cancel"),
                                 .primary = pick(u"Import", u"Tuo"),
                                 .primaryName = QStringLiteral("route-import-confirm"),
                                 .task = QStringLiteral("route plan import")},
                                &RoutePlanImportDialog::import,
                                m_content,
                                m_asDialog,
                                0);
    // All three pointers must be set before rebuildPreview(), which uses them without a null
    // check.
    m_cancel = actions.cancel;
    m_import = actions.primary;
    m_spinner = actions.spinner;
    rebuildPreview();
}

// Redraws everything that depends on the current choices. Call it after changing the selection,
// the start, the rest-day choice or the importing flag; nothing else brings the screen in line
// with those members.
void RoutePlanImportDialog::rebuildPreview()
{
    // selectPlan() and setKeepRestDays() are public and can be called before the controls exist. A
    // rest-day choice made that early is kept in its member and shows up once rebuild() runs.
    if (m_loading || !m_previewRows)
        return;
    m_start->setText(pick(u"Start: ", u"Alku: ") + isoDayText(effectiveStartDate()));
    QWidget *holder = m_previewRows->parentWidget();
    kit::deleteLayoutItems(m_previewRows);
    std::vector<RoutePlanImportLine> lines;
    if (m_selected)
        lines = routePlanImportPreview(*m_selected, effectiveStartDate(), m_keepRestDays);
    // Without a selected plan no lines are computed, so an empty repository and a failed read both
    // end at this message.
    if (lines.empty()) {
        QLabel *none =
            textLabel(pick(u"No route plans available.", u"Ei reittisuunnitelmia saatavilla."),
                      13,
                      false,
                      holder);
        none->setObjectName(QStringLiteral("route-import-empty"));
        none->setAlignment(Qt::AlignCenter);
        m_previewRows->addWidget(none);
    }
    int index = 0;
    for (const RoutePlanImportLine &line : lines) {
        auto *row = new QWidget(holder);
        // Names count from 0 on every redraw, so a three-day preview has route-import-day-0 to
        // route-import-day-2.
        row->setObjectName(QStringLiteral("route-import-day-%1").arg(index++));
        auto *text = new QVBoxLayout(row);
        text->setContentsMargins(8, 2, 8, 2);
        text->setSpacing(0);
        text->addWidget(textLabel(line.title, 14, false, row));
        text->addWidget(textLabel(line.subtitle, 12, false, row));
        m_previewRows->addWidget(row);
    }
    // The stretch takes up spare height, so a short preview stays at the top.
    m_previewRows->addStretch(1);
    // While an import runs, Cancel is disabled and the spinner takes the place of Import.
    // Otherwise Import is visible but needs a selected plan.
    m_cancel->setEnabled(!m_importing);
    m_import->setEnabled(!m_importing && m_selected.has_value());
    m_import->setVisible(!m_importing);
    m_spinner->setVisible(m_importing);
}

void RoutePlanImportDialog::selectPlan(const QString &id)
{
    // The first plan with the id wins, and an unknown id leaves the earlier selection as it was.
    for (const routes::RoutePlan &plan : m_plans) {
        if (plan.id == id) {
            m_selected = plan;
            break;
        }
    }
    rebuildPreview();
}

void RoutePlanImportDialog::setKeepRestDays(bool keep)
{
    m_keepRestDays = keep;
    rebuildPreview();
}

QCoro::Task<void> RoutePlanImportDialog::pickStartDate()
{
    const QPointer<RoutePlanImportDialog> self(this);
    const QDate today = common::DateTime::now().date();
    // The range is counted from today, not from the shown start, so choosing a date doesn't move
    // the limits for the next time.
    auto picking = kit::TavroloDatePicker::show(this,
                                                {.initialDate = effectiveStartDate().date(),
                                                 .firstDate = today.addDays(-startPickerDaysBack),
                                                 .lastDate = today.addDays(startPickerDaysAhead)});
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!picked || !self)
        co_return;
    // Only the day comes from the picker; a time of day in the earlier start is not carried over.
    self->m_startOverride = common::DateTime::local(picked->year(), picked->month(), picked->day());
    self->rebuildPreview();
}

QCoro::Task<void> RoutePlanImportDialog::import()
{
    // The importing flag stops a second tap from creating the sessions twice. It is set before the
    // first wait below, so no other call can slip in between check and set.
    if (!m_selected || m_importing || !m_planning)
        co_return;
    const QPointer<RoutePlanImportDialog> self(this);
    const QPointer<PlanningState> planning = m_planning;
    m_importing = true;
    rebuildPreview();
    // The start goes over as the stored override, not as the result of effectiveStartDate().
    auto importing = planning->importRoutePlanToPlanning(
        m_keepRestDays, *m_selected, m_prefixTitle, m_startOverride);
    const int created = co_await std::move(importing);
    // If the dialog was closed meanwhile, there is no overlay left to finish and the count is
    // dropped.
    if (!self)
        co_return;
    self->m_importing = false;
    self->rebuildPreview();
    kit::OverlayHost::finish(self, created);
}

QCoro::Task<std::optional<int>> showRoutePlanImportDialog(QWidget *context,
                                                          common::DateTime initialDate,
                                                          PlanningState *planningState)
{
    const QPointer<PlanningState> planning(planningState);
    // The result isn't checked here: loadPlans() handles a null repository by logging it and
    // showing an empty list.
    auto repository = runtime::ServiceRegistry::instance().tryFind<routes::RoutePlanRepository>();
    if (!kit::TavroloDialog::useNativePresentation(context)) {
        auto *content = new RoutePlanImportDialog(planning, initialDate, repository, true);
        // The content is 520 wide and the dialog may take 48 more, so its limit is 568.
        auto shown = kit::TavroloDialog::show<int>(
            context,
            content,
            {.title = importTitle(), .message = importDescription(), .maxWidth = importWidth + 48});
        co_return co_await std::move(shown);
    }
    // The sheet gets a builder instead of a finished widget, and import() as a member pointer,
    // because the body it has to run on doesn't exist yet.
    auto [build, sheet] = internal::confirmingPageSheet(
        [planning, initialDate, repository] {
            return new RoutePlanImportDialog(planning, initialDate, repository, false);
        },
        &RoutePlanImportDialog::import,
        QStringLiteral("route plan import"),
        {.title = importTitle()});
    auto shown = kit::TavroloDialog::showPageSheet<int>(context, build, std::move(sheet));
    co_return co_await std::move(shown);
}

} // namespace tavrolo::planning
