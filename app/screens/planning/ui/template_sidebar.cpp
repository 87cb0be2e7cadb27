/*
 * Lays out the sidebar around the template list: a header with buttons, a search field, a slot for
 * the export path and the list itself. PlanningState::changed leads to sync, which replaces the
 * refresh button or the export row when what they should show has changed. Search text goes the
 * other way, lower-cased into m_query and on to the list. confirmTemplateDeletion stands apart
 * from the widget and asks, deletes and reports as one coroutine.
 */
#include "screens/planning/ui/template_sidebar.h"

#include "features/planning/planned_training_session.h"
#include "features/planning/state/planning_state.h"
#include "logging/log_manager.h"
#include "screens/common_components/display_blocks/clickable_path.h"
#include "screens/planning/ui/internal/planning_dialog_parts.h"
#include "screens/planning/ui/template_list_column.h"
#include "screens/planning/ui/template_list_item.h"
#include "screens/planning/ui/template_sidebar_rules.h"
#include "ui_kit/kit/blocks/display_blocks.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/input/tavrolo_text_field.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning {

namespace {

using internal::calling;
using internal::iconButton;

// An unset function and a thrown std::exception both give an empty string, which syncExportPath
// shows as the loading text. The exception stops here, so a failing lookup doesn't break off the
// sidebar's sync.
QString knownApplicationFolder(const std::function<QString()> &applicationFolder)
{
    if (!applicationFolder)
        return {};
    try {
        return applicationFolder();
    } catch (const std::exception &error) {
        logging::getLogger().warning(u"Application folder unknown: "
                                     + QString::fromUtf8(error.what()));
        return {};
    }
}

} // namespace

TemplateSidebar::TemplateSidebar(PlanningState &planning,
                                 TemplateSidebarOptions options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_planning(&planning)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("template-sidebar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 8, 0);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    m_search = new kit::TavroloDenseTextField(
        {.field = {.label = QStringLiteral("Search"),
                   .hint = QStringLiteral("Search templates"),
                   .onChanged = [this](const QString &text) { setSearchText(text); }}},
        this);
    m_search->setObjectName(QStringLiteral("planning-template-search"));
    column->addWidget(m_search);
    // Stays an empty slot while export is off, holding the row's place between the search field
    // and the list.
    m_exportSlot = new QVBoxLayout;
    m_exportSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_exportSlot);

    m_list =
        new TemplateListColumn(planning,
                               {.database = m_options.database,
                                .onCreate = calling(m_options.onCreate),
                                .onTemplateMenu =
                                    [this](QWidget *anchor, const TrainingSessionTemplate &shown) {
                                        // The callback is tested when the menu is asked for, since
                                        // calling an empty std::function throws.
                                        if (m_options.onTemplateMenu)
                                            m_options.onTemplateMenu(anchor, shown);
                                    }},
                               this);
    column->addWidget(m_list, 1);

    connect(&planning, &PlanningState::changed, this, [this] { sync(); });
    // A first run by hand shows the state planning already has, without waiting for its next
    // change. It needs the header row and the export slot, so it comes last.
    sync();
}

QWidget *TemplateSidebar::buildHeader()
{
    auto *header = new QWidget(this);
    m_headerRow = new QHBoxLayout(header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(0);
    auto *title = internal::textLabel(QStringLiteral("Templates"), 18, true, header);
    title->setObjectName(QStringLiteral("planning-sidebar-title"));
    m_headerRow->addWidget(title, 1);
    m_headerRow->addWidget(iconButton(kit::icons::plus,
                                      QStringLiteral("New Template"),
                                      QStringLiteral("planning-sidebar-new-template"),
                                      calling(m_options.onCreate),
                                      header));
    // The refresh button is made by syncRefreshButton, which knows whether it may be pressed.
    m_headerRow->addWidget(iconButton(kit::icons::settings,
                                      QStringLiteral("Settings"),
                                      QStringLiteral("planning-settings-button"),
                                      calling(m_options.onSettings),
                                      header));
    m_headerRow->addWidget(iconButton(kit::icons::chevronLeft,
                                      QStringLiteral("Collapse sidebar"),
                                      QStringLiteral("planning-sidebar-collapse"),
                                      calling(m_options.onCollapse),
                                      header));
    return header;
}

// Serves both typing and calls from code. Since the list gets the lower-cased text, going from
// "Ride" to "RIDE" updates the field but doesn't filter the list again.
void TemplateSidebar::setSearchText(const QString &text)
{
    const QString query = text.toLower();
    // Typed text is already in the field, so setText is meant for calls from code. Should it call
    // back here, the inner call stores the query and the outer one returns at the comparison
    // below.
    if (m_search->text() != text)
        m_search->setText(text);
    if (query == m_query)
        return;
    m_query = query;
    m_list->setQuery(query);
}

std::vector<TemplateListItem *> TemplateSidebar::items() const
{
    return m_list->items();
}

void TemplateSidebar::sync()
{
    if (!m_planning)
        return;
    syncRefreshButton();
    syncExportPath();
}

void TemplateSidebar::syncRefreshButton()
{
    // The kit's icon button fixes its enabled look when made, so a change makes a new one.
    const bool enabled = !m_planning->isLoading();
    if (m_refreshEnabled == enabled)
        return;
    m_refreshEnabled = enabled;
    QWidget *header = m_headerRow->parentWidget();
    auto *made = iconButton(kit::icons::refresh,
                            QStringLiteral("Refresh Templates"),
                            QStringLiteral("planning-sidebar-refresh"),
                            calling(m_options.onRefresh),
                            header,
                            18,
                            enabled);
    if (m_refresh) {
        kit::replaceLayoutWidget(m_headerRow, m_refresh, made);
    } else {
        // Index 2 lies behind the title at 0 and the new-template button at 1, so the refresh
        // button lands before the settings button. Another widget put in front would shift this
        // number.
        m_headerRow->insertWidget(2, made);
    }
    m_refresh = made;
    // Shown at once, so that the header never lacks it between two frames.
    made->setVisible(!header->isHidden());
}

void TemplateSidebar::syncExportPath()
{
    // Three cases: no value means export is off and no row shows, an empty string means the folder
    // is not known, and anything else is the folder itself. The comparison with m_exportShown
    // keeps the first two apart.
    std::optional<QString> wanted;
    if (m_planning->settings().garminExportEnabled)
        wanted = knownApplicationFolder(m_options.applicationFolder);
    if (wanted == m_exportShown)
        return;
    m_exportShown = wanted;
    // Clears the old row first, which also covers export being switched off: the slot then stays
    // empty.
    kit::discardLayoutItems(m_exportSlot);
    if (!wanted)
        return;
    if (wanted->isEmpty()) {
        auto *loading =
            internal::textLabel(QStringLiteral("Loading app directory..."), 12, false, this);
        loading->setObjectName(QStringLiteral("planning-fit-export-path"));
        m_exportSlot->addWidget(loading);
        return;
    }
    auto *path =
        new display_blocks::TavroloClickablePath(QStringLiteral("FIT Export Path"),
                                                 PlanningSettings::getGarminExportPath(*wanted),
                                                 display_blocks::PathStyle::Card,
                                                 this);
    path->setObjectName(QStringLiteral("planning-fit-export-path"));
    m_exportSlot->addWidget(path);
}

// Takes the template and the planning pointer by value, because the caller's objects may be gone
// while the dialog waits for an answer.
QCoro::Task<void> confirmTemplateDeletion(QWidget *context,
                                          QPointer<PlanningState> planning,
                                          TrainingSessionTemplate doomed)
{
    const QPointer<QWidget> anchor(context);
    auto asking = kit::TavroloDialog::confirmDestructive(context,
                                                         QStringLiteral("Delete Template"),
                                                         deleteTemplateMessage(doomed.title),
                                                         QStringLiteral("Delete"),
                                                         QStringLiteral("Cancel"));
    const std::optional<bool> answer = co_await std::move(asking);
    // Comparing with true stops on a refusal and on a missing answer alike. Both pointers are
    // tested after the wait, as the widget or the planning state may have been destroyed
    // meanwhile.
    if (answer != true || !anchor || !planning)
        co_return;
    auto deleting = planning->deleteTemplate(doomed.id);
    const bool deleted = co_await std::move(deleting);
    // The deletion has run by now whatever became of the widget; just the message needs the
    // anchor.
    if (!anchor)
        co_return;
    if (deleted)
        kit::showTavroloSnackbar(
            anchor, QStringLiteral("Template deleted successfully"), kit::SnackbarType::Success);
    else
        kit::showTavroloSnackbar(
            anchor, QStringLiteral("Failed to delete template"), kit::SnackbarType::Error);
}

} // namespace tavrolo::planning
