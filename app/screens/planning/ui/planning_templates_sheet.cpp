/*
 * Builds a sheet body for browsing training session templates: a toolbar, a search field and a
 * list that share one planning state. Creating, editing and opening a template's menu are handed
 * to callbacks in the options, while deletion is carried out here. Each change signal from the
 * planning state runs sync(), which decides whether the search field shows and whether Refresh is
 * enabled. The state is held by a guarded pointer, because it can go away while the sheet or one
 * of its dialogs is still open.
 */
#include "screens/planning/ui/planning_templates_sheet.h"

#include "features/planning/state/planning_state.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/template_list_column.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavrolo::planning {

namespace {

constexpr double sheetToolbarIconSize = 20;

using internal::calling;
using internal::iconButton;

} // namespace

PlanningTemplatesSheet::PlanningTemplatesSheet(PlanningState &planning,
                                               PlanningTemplatesSheetOptions options,
                                               QWidget *parent)
    : QWidget(parent)
    , m_planning(&planning)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("planning-templates-sheet"));
    auto *column = new QVBoxLayout(this);
    // The sheet's side padding, as the other sheets' bodies have it.
    column->setContentsMargins(16, 0, 12, 0);
    column->setSpacing(8);
    m_toolbar = new QWidget(this);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(iconButton(kit::icons::plus,
                              QStringLiteral("New Template"),
                              QStringLiteral("planning-templates-sheet-new"),
                              calling(m_options.onCreate),
                              m_toolbar,
                              sheetToolbarIconSize));
    column->addWidget(m_toolbar);
    m_search = new kit::TavroloDenseTextField(
        {.field = {.label = QStringLiteral("Search"),
                   .hint = QStringLiteral("Search templates"),
                   .onChanged = [this](const QString &text) { setSearchText(text); }}},
        this);
    m_search->setObjectName(QStringLiteral("planning-templates-sheet-search"));
    column->addWidget(m_search);
    // The list's edit and delete callbacks check this guard, so a call that comes after the sheet
    // is gone does nothing.
    const QPointer<PlanningTemplatesSheet> self(this);
    m_list = new TemplateListColumn(
        planning,
        {.database = m_options.database,
         .onCreate = m_options.onCreate,
         .onTemplateMenu = m_options.onTemplateMenu,
         .onEdit =
             [self](QWidget *, const TrainingSessionTemplate &shown) {
                 if (self && self->m_options.onEdit)
                     self->m_options.onEdit(shown);
             },
         .onDelete =
             [self](QWidget *item, const TrainingSessionTemplate &shown) {
                 if (self)
                     runtime::fireAndForget(self->confirmDeletion(item, shown),
                                            QStringLiteral("template delete"));
             },
         .spacing = 8},
        this);
    column->addWidget(m_list, 1);
    // The signal only tells of later changes, so sync() is also run once by hand; that first run
    // is what puts the Refresh button into the toolbar.
    connect(&planning, &PlanningState::changed, this, [this] { sync(); });
    sync();
}

void PlanningTemplatesSheet::setSearchText(const QString &text)
{
    // The query is handed over in lower case: "Tempo Run" arrives as "tempo run".
    m_list->setQuery(text.toLower());
}

void PlanningTemplatesSheet::sync()
{
    if (!m_planning)
        return;
    // This looks at the whole library, not at the matches, so a search without hits keeps its
    // field and can be changed or cleared.
    m_search->setVisible(!m_planning->templates().empty());
    // The kit's icon button fixes its enabled look when made, so a change makes a new one.
    const bool enabled = !m_planning->isLoading();
    // The optional starts empty and so differs from both values: the first run makes a button, a
    // second run with the same value stops here, and a switch from true to false swaps the button.
    if (m_refreshEnabled == enabled)
        return;
    m_refreshEnabled = enabled;
    auto *made = iconButton(kit::icons::refresh,
                            QStringLiteral("Refresh Templates"),
                            QStringLiteral("planning-templates-sheet-refresh"),
                            calling(m_options.onRefresh),
                            m_toolbar,
                            sheetToolbarIconSize,
                            enabled);
    auto *row = static_cast<QHBoxLayout *>(m_toolbar->layout());
    if (m_refresh) {
        kit::replaceLayoutWidget(row, m_refresh, made);
    } else {
        row->addWidget(made);
    }
    m_refresh = made;
    // A child made after its parent is on screen starts hidden, which is the case for each later
    // swap.
    made->show();
}

// The template is taken by value because the coroutine outlives the call that started it, and the
// list's reference may not last through the question.
QCoro::Task<void> PlanningTemplatesSheet::confirmDeletion(QWidget *item,
                                                          TrainingSessionTemplate doomed)
{
    const QPointer<QWidget> row(item ? item : this);
    // The row goes with the deleted template: the report goes to the window.
    const QPointer<QWidget> window = this->window();
    // Members are copied before the first wait; from there on the sheet may be gone, so only these
    // locals are used.
    const QPointer<PlanningState> planning = m_planning;
    const std::function<void()> onRefresh = m_options.onRefresh;
    auto asking = kit::TavroloDialog::confirmDestructive(
        row,
        QStringLiteral("Delete template"),
        QStringLiteral("Are you sure you want to delete \"%1\"? This action cannot be undone.")
            .arg(doomed.title),
        QStringLiteral("Delete"),
        QStringLiteral("Cancel"));
    const std::optional<bool> answer = co_await std::move(asking);
    // A dismissed question gives no value, so just an explicit true deletes. The row must still be
    // there too.
    if (answer != true || !row || !planning)
        co_return;
    auto deleting = planning->deleteTemplate(doomed.id);
    const bool deleted = co_await std::move(deleting);
    if (!deleted || !window)
        co_return;
    if (onRefresh)
        onRefresh();
    kit::showTavroloSuccessSnackbar(window, QStringLiteral("Template deleted successfully"));
}

QCoro::Task<void> showPlanningTemplatesSheet(QWidget *context,
                                             QPointer<PlanningState> planning,
                                             PlanningTemplatesSheetOptions options)
{
    if (!planning)
        co_return;
    // The planning state is checked again when the body is built; if it has gone, an empty widget
    // stands in, since the reference the sheet needs can't be formed.
    const auto build = [planning, options]() -> QWidget * {
        if (!planning)
            return new QWidget;
        return new PlanningTemplatesSheet(*planning, options);
    };
    auto shown = kit::TavroloDialog::showPageSheet<bool>(
        context,
        build,
        // The list draws no frame of its own, so the sheet keeps its framed header at every width.
        {.title = QStringLiteral("Templates"),
         .initialHeightRatio = 0.9,
         .maxHeightRatio = 0.95,
         .headerAtEveryWidth = true});
    co_await std::move(shown);
}

} // namespace tavrolo::planning
