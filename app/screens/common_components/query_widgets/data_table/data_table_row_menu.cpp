/*
 * Builds the context menu of a table row and runs the actions behind its entries. Other subsystems
 * first install their dialogs and flows in slots of the registry; building a menu fills in the
 * hooks the caller left out, reads the row's date and session id, and asks the tag service what is
 * assigned and what can be added. The actions run later, when the menu's caller may be long gone,
 * so they capture copies of the row, the callbacks and the anchor. Tag changes and the similar
 * sessions flow run as detached tasks that report failures through the error hook.
 */
#include "screens/common_components/query_widgets/data_table/data_table_row_menu.h"

#include "common/uuid.h"
#include "core/metric_query/row_dates.h"
#include "features/tags/session_tag_service.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/session_openers.h"
#include "runtime/owned_slots.h"
#include "runtime/tasks.h"
#include "screens/common_components/display_blocks/date_menu.h"
#include "ui_kit/kit/menu/menu_anchor.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/window_metrics.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QWidget>

#include <memory>

namespace tavrolo::query_widgets {

using kit::TavroloMenuItem;
using metric_query::Row;
using session_routes::TagModel;

namespace {

// Gives the installers a slot set they can change. The menu builder reads through
// ownedSlotsOrEmpty instead.
DataTableRowMenuEntries &entriesOf(runtime::ServiceRegistry &registry)
{
    return runtime::ownedSlots<DataTableRowMenuEntries>(registry);
}

using RowChanged = std::function<void(const Row &)>;

// Fills only the hooks the caller left empty. The defaults keep the registry's address and not a
// copy, so the registry has to outlive the menu entries made with them.
DataTableRowMenuHooks
withDefaults(DataTableRowMenuHooks hooks, QWidget *context, runtime::ServiceRegistry &registry)
{
    if (!hooks.showError) {
        hooks.showError = [](QWidget *at, const QString &message) {
            kit::showTavroloErrorSnackbar(at, message);
        };
    }
    // Without a page to open, the hook stays empty, and the builder takes that as the sign to
    // leave out "Show details".
    if (!hooks.openSessionDetails && navigation::canOpenTrainingSessionDetailsById(registry))
        hooks.openSessionDetails = [services = &registry](const QString &sessionId) {
            navigation::openTrainingSessionDetailsById(*services, sessionId);
        };
    if (!hooks.dateEntries)
        hooks.dateEntries = [services = &registry](common::DateTime date, QWidget *at) {
            return display_blocks::getTavroloContextMenuItemsDefault(date, at, *services);
        };
    // With no context widget the value stays unset, which the builder later reads as wide.
    if (!hooks.narrow)
        hooks.narrow = context && kit::WindowMetrics::of(context)->isMobileSize();
    return hooks;
}

// Two cases end as no date: the lookup failed, or it succeeded without finding one.
std::optional<common::DateTime> rowDate(const Row &row)
{
    auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
    return date.isSuccess() ? date.value() : std::nullopt;
}

// Ids may be text or whole numbers, and an integer 42 becomes "42". Empty text or a value of
// another kind counts as no id, which removes the session entries from the menu.
std::optional<QString> rowSessionId(const Row &row)
{
    const metric_query::Value *id = row.find(metric_query::getIdKey(row));
    if (!id)
        return std::nullopt;
    if (id->isText() && !id->toText().isEmpty())
        return id->toText();
    if (id->isInt())
        return QString::number(id->toInt());
    return std::nullopt;
}

// Text that is not a colour gives gray, so the tag's icon still gets a colour to be drawn in.
QColor tagColor(const QString &text)
{
    const auto parsed = kit_core::parseColor(text);
    return parsed ? QColor::fromRgba(parsed->argb) : QColor(Qt::gray);
}

/// The tags of the row's "_tagObjects" (skipping objects that are no maps).
std::vector<TagModel> rowTags(const Row &row)
{
    std::vector<TagModel> tags;
    const metric_query::Value *objects = row.find(u"_tagObjects");
    if (!objects || !objects->isList())
        return tags;
    for (const metric_query::Value &object : objects->toList()) {
        if (!object.isMap())
            continue;
        const Row &map = object.toMap();
        // A value that is not text reads as an empty string, so one odd field does not discard the
        // whole tag.
        const auto text = [&map](QStringView key) {
            const metric_query::Value &value = map.value(key);
            return value.isText() ? value.toText() : QString();
        };
        TagModel tag;
        tag.id = text(u"id");
        tag.tagTypeCode = text(u"tagTypeCode");
        tag.abstractTagId = text(u"abstractTagId");
        tag.color = text(u"color");
        // An empty name leaves customName unset, so it is not mistaken for a name that was given.
        // sessionId below is treated the same way.
        if (const QString name = text(u"customName"); !name.isEmpty())
            tag.customName = name;
        if (const QString session = text(u"sessionId"); !session.isEmpty())
            tag.sessionId = session;
        tags.push_back(std::move(tag));
    }
    return tags;
}

using TagChange = std::function<QCoro::Task<common::Result<void, tags::TagFailure>>()>;

/// Runs a tag change; the row counts as changed only when it succeeded, else the failure text
/// is shown.
QCoro::Task<void> changeTag(TagChange change,
                            QString failureText,
                            kit::MenuAnchor anchor,
                            Row row,
                            RowChanged onRowChanged,
                            std::function<void(QWidget *, const QString &)> showError)
{
    // The flag stays false both for a failed result and for an exception, so the two share the
    // error message below; only the exception is logged. The coroutine takes its parameters by
    // value because it can outlive the menu action that started it.
    bool done = false;
    try {
        done = (co_await change()).isSuccess();
    } catch (...) {
        logging::getLogger().error(failureText, runtime::errorMessage());
    }
    if (!done) {
        showError(anchor.widget(), failureText);
        co_return;
    }
    if (onRowChanged)
        onRowChanged(row);
}

QCoro::Task<void>
openSimilar(std::function<QCoro::Task<void>(QWidget *, std::vector<TagModel>, QString)> flow,
            std::vector<TagModel> tags,
            QString sessionId,
            kit::MenuAnchor anchor,
            std::function<void(QWidget *, const QString &)> showError)
{
    // Without a widget there is nothing to open the flow on. The anchor is asked again after a
    // failure, because the widget may have gone while the flow was running.
    if (!anchor.widget())
        co_return;
    try {
        co_await flow(anchor.widget(), std::move(tags), std::move(sessionId));
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to open similar sessions"),
                                   runtime::errorMessage());
        if (QWidget *at = anchor.widget())
            showError(at,
                      l10n::L10n::pick(u"Failed to open similar sessions",
                                       u"Samankaltaisten harjoitusten avaaminen epäonnistui"));
    }
}

TavroloMenuItem tagEntry(const QString &label, const QString &color, std::function<void()> action)
{
    return TavroloMenuItem{.icon = kit::icons::tag,
                           .label = label,
                           .action = std::move(action),
                           .iconColor = tagColor(color)};
}

} // namespace

void installAssignTagDialogEntry(runtime::ServiceRegistry &registry, AssignTagDialogView dialog)
{
    entriesOf(registry).assignTagDialog = std::move(dialog);
}

void installSimilarSessionsEntry(runtime::ServiceRegistry &registry, SimilarSessionsFlow flow)
{
    entriesOf(registry).similarSessions = std::move(flow);
}

QCoro::Task<std::vector<TavroloMenuItem>> getDataTableMenuItems(QWidget *contextWidget,
                                                                Row row,
                                                                metric_query::DomainType domainType,
                                                                RowChanged onRowChanged,
                                                                RowChanged onDelete,
                                                                DataTableRowMenuHooks givenHooks,
                                                                runtime::ServiceRegistry &registry)
{
    // The entries' dialogs and notices open on the table, or on its window once a reload
    // rebuilt the table while its menu was open.
    const kit::MenuAnchor anchor(contextWidget);
    // The raw contextWidget is used only up to this point, before the first co_await. After a
    // suspension it may have been destroyed, so later code asks the anchor.
    const DataTableRowMenuHooks hooks =
        withDefaults(std::move(givenHooks), contextWidget, registry);
    // The slots are copied, so installing or removing an entry while the awaits below are pending
    // does not change the menu being built.
    const auto views = runtime::ownedSlotsOrEmpty<DataTableRowMenuEntries>(registry);
    const bool training = domainType == metric_query::DomainType::Training;
    const std::optional<common::DateTime> date = rowDate(row);
    const std::optional<QString> sessionId = rowSessionId(row);

    std::vector<TavroloMenuItem> items;
    // A training row takes this branch even when it has a date, so it does not get the date
    // entries. A row of another domain without a date also lands here and adds nothing.
    if (!date || training) {
        // Only a session with an id, and a page to show it, has details to open.
        if (training && sessionId && hooks.openSessionDetails)
            items.push_back(TavroloMenuItem{
                .icon = kit::icons::info,
                .label = QStringLiteral("Show details"),
                .action = [open = hooks.openSessionDetails, id = *sessionId] { open(id); }});
    } else {
        std::vector<TavroloMenuItem> entries = co_await hooks.dateEntries(*date, anchor.widget());
        for (TavroloMenuItem &entry : entries)
            items.push_back(std::move(entry));
    }

    // Everything below needs a session, including "Remove session": a row of another domain, or
    // one without an id, does not get that entry even when onDelete is given.
    if (training && sessionId) {
        const QString id = *sessionId;
        // The tag actions capture this shared pointer, which keeps the service alive until they
        // have run. If it is null, both lists below stay empty and no action that would use it is
        // created.
        const std::shared_ptr<tags::SessionTagService> service =
            registry.tryFind<tags::SessionTagService>();
        std::vector<TagModel> assigned;
        std::vector<database::AbstractTag> definitions;
        if (service) {
            assigned = co_await service->tagsForSession(id);
            definitions = co_await service->abstractTags();
        }

        if (views.similarSessions) {
            std::vector<TagModel> similarTags = rowTags(row);
            // The tags carried by the row come first; the service's list stands in only when the
            // row has none.
            if (similarTags.empty())
                similarTags = assigned;
            items.push_back(TavroloMenuItem{
                .icon = kit::icons::search,
                .label =
                    l10n::L10n::pick(u"Find similar sessions", u"Etsi samankaltaisia harjoituksia"),
                .action = [flow = views.similarSessions,
                           similarTags,
                           id,
                           anchor,
                           showError = hooks.showError] {
                    runtime::fireAndForget(openSimilar(flow, similarTags, id, anchor, showError),
                                           QStringLiteral("similar sessions"));
                }});
        }

        const bool narrow = hooks.narrow.value_or(false);
        std::optional<TavroloMenuItem> dialogEntry;
        if (views.assignTagDialog) {
            dialogEntry = TavroloMenuItem{
                .icon = kit::icons::tag,
                .label =
                    narrow ? QStringLiteral("Tag session") : QStringLiteral("Open tag dialog..."),
                .action = [dialog = views.assignTagDialog, date, id, anchor, row, onRowChanged] {
                    // The widget is looked up on the click and not while the menu is built,
                    // because the table may have been rebuilt in between.
                    QWidget *at = anchor.widget();
                    if (!at)
                        return;
                    // A row without a date opens the dialog at the time of the click. The row is
                    // captured by copy, so the callback can still pass it on when the dialog saves
                    // much later.
                    dialog(at, date.value_or(common::DateTime::now()), id, [row, onRowChanged] {
                        if (onRowChanged)
                            onRowChanged(row);
                    });
                }};
        }
        std::vector<TavroloMenuItem> quickTags;
        for (const database::AbstractTag &definition : definitions) {
            quickTags.push_back(tagEntry(
                definition.customName.value_or(definition.tagTypeCode),
                definition.color,
                [service, definition, date, id, anchor, row, onRowChanged, hooks] {
                    // Start and end are the same moment, the row's date or else the time of the
                    // click. The tag is built inside the action, so each click gets its own id
                    // and, without a row date, its own time.
                    const common::DateTime at = date.value_or(common::DateTime::now());
                    database::Tag tag{.id = common::generateUuidV4(),
                                      .abstractTagId = definition.id,
                                      .startTime = at,
                                      .endTime = at,
                                      .startDay = at,
                                      .endDay = at,
                                      .sessionId = id,
                                      .comment = std::nullopt,
                                      .integration = QStringLiteral("tavrolo")};
                    runtime::fireAndForget(
                        changeTag([service, tag] { return service->assignTagToSession(tag); },
                                  QStringLiteral("Failed to add tag"),
                                  anchor,
                                  row,
                                  onRowChanged,
                                  hooks.showError),
                        QStringLiteral("quick tag"));
                }));
        }
        // With the dialog installed and three tag definitions, a narrow menu gets two entries, the
        // dialog and a "Quick add tag" group of three. A wide menu gets a single "Add tag" group
        // of four, with the dialog first.
        if (narrow) {
            if (dialogEntry)
                items.push_back(*dialogEntry);
            if (!quickTags.empty())
                items.push_back(TavroloMenuItem{.icon = kit::icons::plus,
                                                .label = QStringLiteral("Quick add tag"),
                                                .subItems = std::move(quickTags)});
        } else {
            std::vector<TavroloMenuItem> addTag;
            if (dialogEntry)
                addTag.push_back(*dialogEntry);
            for (TavroloMenuItem &quick : quickTags)
                addTag.push_back(std::move(quick));
            // An empty group would be an entry that does nothing, so it is left out; the quick
            // tags and removals are checked for the same reason.
            if (!addTag.empty())
                items.push_back(TavroloMenuItem{.icon = kit::icons::plus,
                                                .label = QStringLiteral("Add tag"),
                                                .subItems = std::move(addTag)});
        }
        if (!assigned.empty()) {
            std::vector<TavroloMenuItem> removals;
            // Removals are listed from the service's tags and not from those in the row, and each
            // action keeps just the id that removeTagFromSession() takes.
            for (const TagModel &tag : assigned) {
                removals.push_back(tagEntry(
                    tag.displayName(),
                    tag.color,
                    [service, tagId = tag.id, anchor, row, onRowChanged, hooks] {
                        runtime::fireAndForget(
                            changeTag(
                                [service, tagId] { return service->removeTagFromSession(tagId); },
                                QStringLiteral("Failed to remove tag"),
                                anchor,
                                row,
                                onRowChanged,
                                hooks.showError),
                            QStringLiteral("tag removal"));
                    }));
            }
            items.push_back(TavroloMenuItem{.icon = kit::icons::close,
                                            .label = QStringLiteral("Remove tag"),
                                            .subItems = std::move(removals)});
        }
        if (onDelete) {
            items.push_back(TavroloMenuItem{.icon = kit::icons::trash,
                                            .label = QStringLiteral("Remove session"),
                                            .action = [onDelete, row] { onDelete(row); }});
        }
    }
    co_return items;
}

} // namespace tavrolo::query_widgets
