/*
 * Shows the template column and keeps it in step with the planning state. Each change signal runs
 * one sync over the refresh button, the export path and the list, and each of these compares what
 * is wanted with what is shown and leaves the widgets alone when nothing differs. Typing in the
 * search field takes a shorter way and syncs the list only. Replaced widgets are hidden at once
 * and deleted later, since one of them may still be handling the event that led to the change. A
 * separate coroutine asks for confirmation, deletes a template and reports the result.
 */
#include "features/planning/ui/template_sidebar.h"

#include "common_components/display_blocks/clickable_path.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/ui/internal/planning_dialog_parts.h"
#include "features/planning/ui/template_list_item.h"
#include "features/planning/ui/template_sidebar_rules.h"
#include "logging/log_manager.h"
#include "tavrolo_ui_library/kit/blocks/display_blocks.h"
#include "tavrolo_ui_library/kit/dialog/tavrolo_dialog.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/input/tavrolo_text_field.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_icon_svg.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"
#include "tavrolo_ui_library/kit/tavrolo_icon_button.h"
#include "tavrolo_ui_library/kit/tavrolo_outlined_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::planning {

namespace {

constexpr kit::Icon refreshIcon{0xE145}; // refresh-cw
constexpr kit::Icon noMatchIcon{0xE4AD}; // search-x

kit::TavroloIconButton *headerButton(kit::Icon icon,
                                     const QString &tooltip,
                                     const QString &name,
                                     std::function<void()> onPressed,
                                     QWidget *parent,
                                     bool enabled = true)
{
    auto *button = new kit::TavroloIconButton(
        icon,
        kit::IconButtonFrame::Borderless,
        {.onPressed = std::move(onPressed), .tooltip = tooltip, .iconSize = 18, .enabled = enabled},
        parent);
    button->setObjectName(name);
    return button;
}

// Calls the callback when there is one, so that an unbound control stays harmless.
std::function<void()> calling(const std::function<void()> &callback)
{
    // The callback is captured by copy, so the returned function does not depend on the options
    // object it came from. Changing the options later does not alter a button already made.
    return [callback] {
        if (callback)
            callback();
    };
}

QString knownApplicationFolder(const std::function<QString()> &applicationFolder)
{
    // Having no provider and having one that throws both come out as an empty folder, which
    // syncExportPath shows as still loading. The exception must not get further, because this runs
    // inside a slot of the change signal.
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

void clearLayout(QVBoxLayout *layout)
{
    // takeAt hands over the layout item but not its widget, so the two are released separately:
    // the item at once, the widget through deleteLater. The loop ends when takeAt(0) returns null
    // on the emptied layout.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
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
    // An empty layout holds the place between search field and list, so the path can come and go
    // without counting positions in the column.
    m_exportSlot = new QVBoxLayout;
    m_exportSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_exportSlot);

    // Made without a parent because setWidget below passes its ownership to the scroll area.
    auto *listContent = new QWidget;
    listContent->setObjectName(QStringLiteral("planning-template-list"));
    m_list = new QVBoxLayout(listContent);
    m_list->setContentsMargins(0, 0, 4, 12);
    m_list->setSpacing(8);
    // This stretch pushes the items to the top and must stay the last entry of the layout:
    // syncList inserts new items directly before it.
    m_list->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("planning-template-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(listContent);
    column->addWidget(scroll, 1);

    // The first sync comes last because it needs the header row, the export slot and the list
    // layout. Passing `this` as context ends the connection with the sidebar.
    connect(&planning, &PlanningState::changed, this, [this] { sync(); });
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
    m_headerRow->addWidget(headerButton(kit::icons::plus,
                                        QStringLiteral("New Template"),
                                        QStringLiteral("planning-sidebar-new-template"),
                                        calling(m_options.onCreate),
                                        header));
    // The refresh button is made by syncRefreshButton, which knows whether it may be pressed.
    m_headerRow->addWidget(headerButton(kit::icons::settings,
                                        QStringLiteral("Settings"),
                                        QStringLiteral("planning-settings-button"),
                                        calling(m_options.onSettings),
                                        header));
    m_headerRow->addWidget(headerButton(kit::icons::chevronLeft,
                                        QStringLiteral("Collapse sidebar"),
                                        QStringLiteral("planning-sidebar-collapse"),
                                        calling(m_options.onCollapse),
                                        header));
    return header;
}

void TemplateSidebar::setSearchText(const QString &text)
{
    // The query is kept in lower case while the field keeps the text as typed. Going from "Run" to
    // "run" therefore updates the field but leaves the query, and with it the list, as it was.
    const QString query = text.toLower();
    // Setting the field only when it differs keeps typing from writing the same text back. Should
    // setText report through onChanged, the nested call finds equal texts and goes no deeper.
    if (m_search->text() != text)
        m_search->setText(text);
    if (query == m_query)
        return;
    m_query = query;
    syncList();
}

std::vector<TemplateListItem *> TemplateSidebar::items() const
{
    std::vector<TemplateListItem *> shown;
    // Items already destroyed have turned null and are left out, so the result can be shorter than
    // m_items.
    for (const QPointer<TemplateListItem> &item : m_items) {
        if (item)
            shown.push_back(item);
    }
    return shown;
}

void TemplateSidebar::sync()
{
    // The state is not owned here and may be gone before the sidebar; the helpers below use it
    // without testing again.
    if (!m_planning)
        return;
    syncRefreshButton();
    syncExportPath();
    syncList();
}

void TemplateSidebar::syncRefreshButton()
{
    // The kit's icon button fixes its enabled look when made, so a change makes a new one.
    const bool enabled = !m_planning->isLoading();
    // The optional starts out empty and so equals neither true nor false, which makes the first
    // sync always build the button.
    if (m_refreshEnabled == enabled)
        return;
    m_refreshEnabled = enabled;
    QWidget *header = m_headerRow->parentWidget();
    auto *made = headerButton(refreshIcon,
                              QStringLiteral("Refresh Templates"),
                              QStringLiteral("planning-sidebar-refresh"),
                              calling(m_options.onRefresh),
                              header,
                              enabled);
    if (m_refresh) {
        // replaceWidget returns the old layout item, which now belongs to the caller and is
        // deleted here. The old button itself lives on until deleteLater takes effect, as its own
        // press may have started the loading that brought us here.
        delete m_headerRow->replaceWidget(m_refresh, made);
        m_refresh->hide();
        m_refresh->deleteLater();
    } else {
        // Position 2 follows the title at 0 and the new-template button at 1, so refresh lands
        // before settings. Adding a widget ahead of it in buildHeader means changing this number.
        m_headerRow->insertWidget(2, made);
    }
    m_refresh = made;
    // Shown at once, so that the header never lacks it between two frames.
    made->setVisible(!header->isHidden());
}

void TemplateSidebar::syncExportPath()
{
    // Three cases are told apart: no value while the export is off, an empty text while the folder
    // is unknown, and the folder itself. The folder is asked for on every sync, so the loading
    // text gives way to the path at the first state change after the folder becomes known.
    std::optional<QString> wanted;
    if (m_planning->settings().garminExportEnabled)
        wanted = knownApplicationFolder(m_options.applicationFolder);
    if (wanted == m_exportShown)
        return;
    // Stored before the early returns below, so that switching the export off also counts as shown
    // and the next sync stops at the comparison.
    m_exportShown = wanted;
    clearLayout(m_exportSlot);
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

void TemplateSidebar::syncList()
{
    const std::vector<TrainingSessionTemplate> shown =
        filterTemplates(m_planning->templates(), m_query);
    if (shown.empty()) {
        showEmptyState();
        return;
    }
    // The empty state must leave before items are added. Its pointer is cleared by hand because
    // deleteLater would null it only later, and showEmptyState would meanwhile take the hidden
    // widget for the one on show.
    if (m_empty) {
        m_list->removeWidget(m_empty);
        m_empty->hide();
        m_empty->deleteLater();
        m_empty = nullptr;
        m_emptyForSearch.reset();
    }
    const std::vector<TemplateListItem *> current = items();
    // Ids are compared position by position, so a changed order counts as a different list. The
    // size test comes first because std::equal reads as many current items as there are shown
    // templates: with three shown and two current it would run past the end.
    const bool sameTemplates =
        current.size() == shown.size()
        && std::equal(
            shown.begin(), shown.end(), current.begin(), [](const auto &next, const auto *item) {
                return item->shownTemplate().id == next.id;
            });
    if (sameTemplates) {
        // The items keep their state (open tag field, expanded preview) unless the template
        // changed.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The JSON forms stand in for a comparison of the whole template, so an item is
            // refreshed only when its content differs.
            if (current[i]->shownTemplate().toJson() != shown[i].toJson())
                current[i]->setTemplate(shown[i]);
        }
        return;
    }
    // Any difference in ids or order rebuilds the whole list, and the new items start without the
    // open fields or previews of the old ones.
    for (TemplateListItem *item : current) {
        m_list->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    const QPointer<TemplateSidebar> self(this);
    for (const TrainingSessionTemplate &next : shown) {
        auto *item = new TemplateListItem(next,
                                          {.database = m_options.database,
                                           .planning = m_planning,
                                           .onActions = [self, id = next.id](QWidget *anchor) {
                                               // The callback carries only the id and looks the
                                               // template up when pressed. After a setTemplate the
                                               // menu thus receives the current content, not the
                                               // copy from when the item was made.
                                               if (!self || !self->m_options.onTemplateMenu)
                                                   return;
                                               for (TemplateListItem *candidate : self->items()) {
                                                   if (candidate->shownTemplate().id == id)
                                                       self->m_options.onTemplateMenu(
                                                           anchor, candidate->shownTemplate());
                                               }
                                           }});
        // The last index belongs to the stretch. With only the stretch present count() is 1 and
        // the first item goes to 0; the second finds a count of 2 and goes to 1, so the order of
        // `shown` is kept.
        m_list->insertWidget(m_list->count() - 1, item);
        m_items.emplace_back(item);
    }
}

void TemplateSidebar::showEmptyState()
{
    for (TemplateListItem *item : items()) {
        m_list->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    const bool searching = !m_query.isEmpty();
    // An empty state of the same kind stays in place. Only a switch between "no templates" and "no
    // match" builds another one.
    if (m_empty && m_emptyForSearch == searching)
        return;
    if (m_empty) {
        m_list->removeWidget(m_empty);
        m_empty->hide();
        m_empty->deleteLater();
    }
    const SidebarEmptyText text = sidebarEmptyText(m_query);
    kit::EmptyStateOptions options{.compact = true, .title = text.title, .message = text.message};
    if (text.offersCreate) {
        auto *bike = new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike);
        bike->setFixedSize(48, 48);
        options.iconView = bike;
        auto *create = new kit::TavroloOutlinedButton(QStringLiteral("Create template"),
                                                      calling(m_options.onCreate));
        create->setObjectName(QStringLiteral("planning-empty-create-template"));
        options.action = create;
    } else {
        options.icon = noMatchIcon;
    }
    m_empty = kit::makeTavroloEmptyState(std::move(options));
    m_empty->setObjectName(QStringLiteral("planning-empty-state"));
    m_emptyForSearch = searching;
    m_list->insertWidget(0, m_empty);
}

QCoro::Task<void> confirmTemplateDeletion(QWidget *context,
                                          QPointer<PlanningState> planning,
                                          TrainingSessionTemplate doomed)
{
    // The dialog and the deletion both suspend, and the context widget may vanish during either,
    // so it is guarded here and tested after each wait. The template is taken by value and lives
    // in the coroutine, whatever happens to the list item it came from.
    const QPointer<QWidget> anchor(context);
    auto asking = kit::TavroloDialog::confirmDestructive(context,
                                                         QStringLiteral("Delete Template"),
                                                         deleteTemplateMessage(doomed.title),
                                                         QStringLiteral("Delete"),
                                                         QStringLiteral("Cancel"));
    const std::optional<bool> answer = co_await std::move(asking);
    // Comparing the optional with true treats a dialog closed without an answer like a refusal.
    if (answer != true || !anchor || !planning)
        co_return;
    auto deleting = planning->deleteTemplate(doomed.id);
    const bool deleted = co_await std::move(deleting);
    // The deletion has already run by now; without the widget there is only no place left to
    // report it.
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
