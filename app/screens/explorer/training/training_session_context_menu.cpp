/*
 * Builds the entries of a training session's context menu and carries out what they do. The
 * builder reads the session id and start time from the row and puts the id, widget anchor,
 * registry and options into one shared MenuScope; the actions capture it, so they can run after
 * the builder has returned. Whether options.explorer is set decides the form: with it changes go
 * through SessionExplorerState, without it to the stored data and then the caller's callbacks.
 * Actions start their coroutines with fireAndForget, and makeChange is the common path for
 * removing a tag and deleting a session. The registry is held by plain pointer and must outlive
 * the menu.
 */
#include "screens/explorer/training/training_session_context_menu.h"

#include "common/ui_util.h"
#include "common/uuid.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/routes/route_geometry.h"
#include "features/tags/data/session_row_tags.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_session.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/session_openers.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/graph_context_menu.h"
#include "screens/explorer/training/session_explorer_state.h"
#include "screens/explorer/training/session_ids.h"
#include "screens/routes/ui/session_route_dialogs.h"
#include "screens/tags/ui/similar_sessions_flow.h"
#include "screens/training/details_view/session_trim_opener.h"
#include "screens/training/details_view/session_trim_view.h"
#include "ui_kit/chart_core/row_json.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/menu_anchor.h"
#include "ui_kit/kit/notice/snackbar_rules.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit_core/color_utils.h"

#include <QWidget>

namespace tavrolo::explorer {

namespace {

using metric_query::Row;
using metric_query::Value;

QString menuText(QStringView english, QStringView finnish)
{
    return l10n::L10n::pick(english, finnish);
}

logging::Logger &menuLog()
{
    return logging::LogManager::instance().logger();
}

// Called from inside catch blocks: errorMessage() is handed no exception, so the text has to be
// taken while the exception is still being handled.
void logError(const QString &message)
{
    const QString error = runtime::errorMessage();
    menuLog().error(message, error);
}

// Does nothing without a context. Callers pass scope->context() as it is after their awaits, when
// there may be no widget left to show a notice on.
void successNotice(QWidget *context, const QString &message)
{
    if (context)
        kit::showTavroloSuccessSnackbar(
            context, kit::formatTavroloSnackbarMessage(menuText(u"Success", u"Onnistui"), message));
}

void errorNotice(QWidget *context, const QString &message)
{
    if (context)
        kit::showTavroloErrorSnackbar(
            context, kit::formatTavroloSnackbarMessage(menuText(u"Error", u"Virhe"), message));
}

// Gives nullopt for a value of another type instead of converting it, unlike the id rules: a tag
// code stored as a number counts as no code.
std::optional<QString> textOf(const Row &row, QStringView key)
{
    const Value &value = row.value(key);
    return value.isText() ? std::optional(value.toText()) : std::nullopt;
}

// A row without a "_tagObjects" list gives an empty vector, and list elements that are not maps
// are skipped, so the result can be shorter than the list. Both "Remove tag" in the explorer and
// the batch adds are built from it.
std::vector<Row> tagObjectsOf(const Row &row)
{
    std::vector<Row> objects;
    const Value &list = row.value(u"_tagObjects");
    if (!list.isList())
        return objects;
    for (const Value &object : list.toList()) {
        if (object.isMap())
            objects.push_back(object.toMap());
    }
    return objects;
}

// Accepts date-time values only; a text is not parsed. With "start_time" as text and
// "a.start_time" as a date-time, the second one is returned. Without a result the menu is still
// built, but quickTag and openTagDialog stop with a warning in the log.
std::optional<common::DateTime> startTimeOf(const Row &row)
{
    if (const Value &plain = row.value(u"start_time"); plain.isDateTime())
        return plain.toDateTime();
    for (const auto &entry : row) {
        if ((entry.key == QLatin1String("start_time") || entry.key.endsWith(u".start_time"))
            && entry.value.isDateTime())
            return entry.value.toDateTime();
    }
    return std::nullopt;
}

// A missing colour and one that cannot be parsed both give nullopt, and the caller picks the
// fallback: quick tag entries turn gray, batch add entries go without an icon.
std::optional<QColor> parsedColor(const std::optional<QString> &colourText)
{
    if (!colourText)
        return std::nullopt;
    const auto parsed = kit_core::parseColor(*colourText);
    if (!parsed)
        return std::nullopt;
    return QColor::fromRgba(parsed->argb);
}

// Turns a tag saved by the dialog into the form the explorer's rows use. The twelve keys must stay
// the same as in quickTagObject, since both results go to addTagToSession; this menu itself reads
// "id", "customName", "tagTypeCode" and "color" from such objects. Optional texts that are not set
// become null values, so the keys are present either way.
Row tagObjectOf(const session_routes::TagModel &tag)
{
    const auto optionalText = [](const std::optional<QString> &value) {
        return value ? Value(*value) : Value();
    };
    return Row{{"id", tag.id},
               {"customName", optionalText(tag.customName)},
               {"tagTypeCode", tag.tagTypeCode},
               {"color", tag.color},
               {"comment", optionalText(tag.comment)},
               {"startTime", tag.startTime},
               {"endTime", tag.endTime},
               {"startDay", tag.startDay},
               {"endDay", tag.endDay},
               {"integration", tag.integration},
               {"sessionId", optionalText(tag.sessionId)},
               {"abstractTagId", tag.abstractTagId}};
}

// Reads one session through the query for many, with a list of one id; an empty answer becomes
// nullopt and means that the session is not stored. A failed read throws to the caller. The id is
// taken by value so that it lives in the coroutine across the await, while the registry is a
// reference and has to outlive it.
QCoro::Task<std::optional<training::TrainingSession>>
loadSession(runtime::ServiceRegistry &registry, QString id)
{
    const auto database = registry.find<database::TavroloDatabase>();
    auto reading = training::getTrainingSessionsByIds({*database, registry}, QStringList{id});
    auto sessions = co_await std::move(reading);
    if (sessions.empty())
        co_return std::nullopt;
    co_return std::move(sessions.front());
}

// Awaits an optional callback.
QCoro::Task<void> awaitCallback(SessionMenuCallback callback)
{
    if (callback)
        co_await callback();
}

// What the actions share: the context that built the menu, the session and the form.
struct MenuScope
{
    // Asked for its widget anew on each use through context(), because the menu's widget can be
    // replaced between building the menu and running an action.
    kit::MenuAnchor anchor;
    runtime::ServiceRegistry *registry;
    QString sessionId;
    TrainingSessionMenuOptions options;

    /// Where the actions open their dialogs and notices: the menu's widget, or its window once
    /// a rebuild took that widget while the menu was open.
    [[nodiscard]] QWidget *context() const { return anchor.widget(); }

    // Null in the plain menu and also when the explorer's state has been destroyed. Code that has
    // to tell the two apart tests options.explorer first, as makeChange and quickTag do.
    [[nodiscard]] QPointer<SessionExplorerState> controller() const
    {
        return options.explorer ? options.explorer->controller : QPointer<SessionExplorerState>();
    }
};

using Scope = std::shared_ptr<const MenuScope>;

// The plain menu hands the id to the navigation and is done. The explorer's form loads the session
// first, because its controller opens details from a session and not from an id.
QCoro::Task<void> openDetails(Scope scope)
{
    if (!scope->options.explorer) {
        navigation::openTrainingSessionDetailsById(*scope->registry, scope->sessionId);
        co_return;
    }
    co_await openExplorerSessionDetails(
        scope->controller(), scope->context(), scope->sessionId, *scope->registry);
}

QCoro::Task<void> openClip(Scope scope)
{
    // Carries a failure out of the catch block, so that an exception and a session that is not
    // stored end in the same notice below. A context that has gone is not counted as a failure;
    // nothing opens then.
    bool failed = false;
    try {
        auto loading = loadSession(*scope->registry, scope->sessionId);
        const auto session = co_await std::move(loading);
        // The registered opener (tests put theirs), else the app's windows and sheets, as the
        // session page's trim does.
        std::shared_ptr<training_details_view::SessionTrimViewOpener> opener =
            scope->registry->tryFind<training_details_view::SessionTrimViewOpener>();
        if (!opener)
            opener = std::make_shared<training_details_view::SessionTrimWindows>(*scope->registry);
        if (!session)
            failed = true;
        else if (scope->context())
            opener->openTrimView(*session, {});
    } catch (...) {
        logError(QStringLiteral("Error opening clip dialog"));
        failed = true;
    }
    if (failed)
        errorNotice(
            scope->context(),
            menuText(u"Failed to open clip dialog", u"Leikkausikkunan avaaminen epäonnistui"));
}

// The row's tags, else the stored ones of the session.
QCoro::Task<std::vector<session_routes::TagModel>>
loadTagModelsForSession(runtime::ServiceRegistry &registry, QString sessionId, Row row)
{
    // One tag in the row is enough to skip the repository, so the row's tags are used as they are
    // and not merged with the stored ones. An empty result may mean that the row carries no tags
    // at all, which is why only then the stored tags are read.
    std::vector<session_routes::TagModel> tags = tags::tagModelsFromSessionDataRow(row);
    if (!tags.empty())
        co_return tags;
    const auto repository = registry.find<tags::AbstractTagRepository>();
    auto reading = repository->getTagsForSessions(QStringList{sessionId});
    co_return co_await std::move(reading);
}

QCoro::Task<void> findSimilar(Scope scope, Row row)
{
    bool failed = false;
    try {
        auto reading = loadTagModelsForSession(*scope->registry, scope->sessionId, row);
        std::vector<session_routes::TagModel> tags = co_await std::move(reading);
        // Tested after the tags were read, since the widget may have gone in the meantime; the
        // flow needs one to open over.
        if (scope->context()) {
            auto flow = tags_ui::showSimilarSessionsTaggingFlow(
                scope->context(), std::move(tags), scope->sessionId);
            co_await std::move(flow);
        }
    } catch (...) {
        logError(QStringLiteral("Error opening similar sessions dialog"));
        failed = true;
    }
    if (failed)
        errorNotice(scope->context(),
                    menuText(u"Failed to open similar sessions",
                             u"Samankaltaisten harjoitusten avaaminen epäonnistui"));
}

// Joins the new tag with its catalogue entry: id, times, days and session come from the tag; name,
// type code, colour and integration from the catalogue. The comment is null because a quick tag is
// made without one. Keep the keys in step with tagObjectOf.
Row quickTagObject(const database::Tag &tag, const database::AbstractTag &catalogueTag)
{
    const Value customName = catalogueTag.customName ? Value(*catalogueTag.customName) : Value();
    return Row{{"id", tag.id},
               {"customName", customName},
               {"tagTypeCode", catalogueTag.tagTypeCode},
               {"color", catalogueTag.color},
               {"comment", Value()},
               {"startTime", tag.startTime},
               {"endTime", tag.endTime},
               {"startDay", tag.startDay},
               {"endDay", tag.endDay},
               {"integration", catalogueTag.integration},
               {"sessionId", tag.sessionId ? Value(*tag.sessionId) : Value()},
               {"abstractTagId", catalogueTag.id}};
}

// Assigns a catalogue tag to the session without asking anything. The tag and its start are values
// taken when the menu was built, so the action does not depend on the row or the catalogue list
// still being there.
QCoro::Task<void>
quickTag(Scope scope, database::AbstractTag catalogueTag, std::optional<common::DateTime> start)
{
    if (!scope->context())
        co_return;
    if (!start) {
        menuLog().warning(QStringLiteral("Could not extract session start time for quick tag"));
        co_return;
    }
    bool failed = false;
    try {
        database::Tag tag;
        tag.id = common::generateUuidV4();
        tag.abstractTagId = catalogueTag.id;
        tag.startTime = *start;
        // The tag covers a fixed hour from the session's start, whatever the session's length: a
        // start at 23:30 gives an end at 00:30 on the next day.
        tag.endTime = start->add(std::chrono::seconds(3600));
        // Both days are the start's calendar day, also when the hour runs past midnight.
        tag.startDay = start->toLocal().startOfDay();
        // The day is cut in local time because it depends on the zone: a start at 22:30 UTC is
        // 00:30 on the following day at UTC+2, and that following day is the one stored.
        tag.endDay = tag.startDay;
        tag.sessionId = scope->sessionId;
        tag.integration = catalogueTag.integration;
        const auto assign = scope->registry->find<tags::AssignTagToSessionUseCase>();
        tags::AssignTagToSessionParams params{tag};
        auto call = assign->call(std::move(params));
        const auto result = co_await std::move(call);
        // The use case reports a refusal in its result. Throwing it here sends it down the same
        // path as an exception from the call: one log entry and one error notice, and the row is
        // left without the tag.
        if (result.isFailure())
            throw std::runtime_error(result.error().message.toStdString());
        if (scope->options.explorer) {
            // The listed row shows the tag at once, without a reload.
            if (const auto controller = scope->controller())
                controller->addTagToSession(scope->sessionId, quickTagObject(tag, catalogueTag));
        } else {
            auto updated = awaitCallback(scope->options.onTagsUpdated);
            co_await std::move(updated);
        }
        successNotice(scope->context(),
                      catalogueTag.customName.value_or(catalogueTag.tagTypeCode)
                          + QStringLiteral(" assigned."));
    } catch (...) {
        logError(QStringLiteral("Error assigning quick tag"));
        failed = true;
    }
    if (failed)
        errorNotice(scope->context(),
                    menuText(u"Failed to assign tag", u"Tunnisteen lisääminen epäonnistui"));
}

// Opens the dialog for assigning tags, starting from the session's start time. Without a context,
// a start time or a registered dialog it ends without a notice to the user.
QCoro::Task<void> openTagDialog(Scope scope, std::optional<common::DateTime> start)
{
    if (!scope->context())
        co_return;
    if (!start) {
        menuLog().warning(QStringLiteral("Could not extract session start time for tag dialog"));
        co_return;
    }
    // Looked up with tryFind because the dialog is an optional service: where none is registered
    // the entry is still in the menu, but choosing it does nothing.
    const auto dialog = scope->registry->tryFind<tags::AssignTagDialog>();
    if (!dialog)
        co_return;
    // The callback shares ownership of the scope, so it stays usable for as long as the dialog
    // keeps it, independent of this coroutine.
    auto onSave = [scope](std::vector<session_routes::TagModel> written) {
        if (!scope->context())
            return;
        successNotice(scope->context(), menuText(u"Tag(s) assigned.", u"Tunnisteet lisätty."));
        // The plain menu gets one onTagsUpdated for the whole batch, started as a task of its own
        // because this callback cannot await. The explorer's row takes the tags one by one.
        if (!scope->options.explorer) {
            runtime::fireAndForget(awaitCallback(scope->options.onTagsUpdated),
                                   QStringLiteral("Tags updated"));
            return;
        }
        if (const auto controller = scope->controller()) {
            for (const auto &tag : written)
                controller->addTagToSession(scope->sessionId, tagObjectOf(tag));
        }
    };
    auto shown = dialog->show(scope->context(), *start, scope->sessionId, std::move(onSave));
    co_await std::move(shown);
}

// A change the menu makes through the explorer's state, or to the stored data in the plain
// menu, and what the user is told of it.
struct MenuChange
{
    // Only one of inExplorer and stored runs, chosen by options.explorer, so a change has to fill
    // in both. They report failure by throwing; a task that ends normally counts as success.
    std::function<QCoro::Task<void>(SessionExplorerState &)> inExplorer;
    SessionMenuCallback stored;
    QString errorLog;
    QString failure;
    QString success;
};

// Makes the change and tells the user how it went; an explorer that is gone ends it quietly.
QCoro::Task<void> makeChange(Scope scope, MenuChange change)
{
    bool failed = false;
    try {
        if (scope->options.explorer) {
            const auto controller = scope->controller();
            // Leaves before either notice below: without the explorer's state nothing was changed,
            // so neither success nor failure would be true.
            if (!controller)
                co_return;
            // change is a parameter held by value, so its functions and the scope they capture
            // stay alive in this coroutine until the awaited task has ended.
            auto making = change.inExplorer(*controller);
            co_await std::move(making);
        } else {
            auto making = change.stored();
            co_await std::move(making);
        }
    } catch (...) {
        logError(change.errorLog);
        failed = true;
    }
    if (failed)
        errorNotice(scope->context(), change.failure);
    else
        successNotice(scope->context(), change.success);
}

// The plain menu's way to remove a tag. A failed result is thrown so that makeChange reports it,
// and onTagsUpdated runs only after the removal went through.
QCoro::Task<void> removeStoredTag(Scope scope, QString tagId)
{
    const auto useCase = scope->registry->find<tags::RemoveTagFromSessionUseCase>();
    auto call = useCase->call({tagId});
    const auto result = co_await std::move(call);
    if (result.isFailure())
        throw std::runtime_error(result.errorOrNull()->message.toStdString());
    auto updated = awaitCallback(scope->options.onTagsUpdated);
    co_await std::move(updated);
}

// Not a coroutine itself: it fills in the change and returns makeChange's task. The texts are
// therefore picked before the removal starts.
QCoro::Task<void> removeTag(Scope scope, QString tagId)
{
    // The removal itself reports nothing: the user learns of it here.
    return makeChange(
        scope,
        {.inExplorer =
             [scope, tagId](SessionExplorerState &controller) {
                 return controller.removeTagFromSession(scope->sessionId, tagId);
             },
         .stored = [scope, tagId] { return removeStoredTag(scope, tagId); },
         .errorLog = QStringLiteral("Error removing tag"),
         .failure = menuText(u"Failed to remove tag", u"Tunnisteen poisto epäonnistui"),
         .success = menuText(u"Tag removed.", u"Tunniste poistettu.")});
}

// The order matters: onSessionDeleted runs after the deletion has finished, so a caller that
// reloads its data there no longer finds the session. If the deletion throws, the callback is not
// run and makeChange shows the failure.
QCoro::Task<void> deleteStoredSession(Scope scope)
{
    const auto database = scope->registry->find<database::TavroloDatabase>();
    auto deleting = training::deleteTrainingSession(*database, *scope->registry, scope->sessionId);
    co_await std::move(deleting);
    auto deleted = awaitCallback(scope->options.onSessionDeleted);
    co_await std::move(deleted);
}

// Asks before deleting, in both forms of the menu; the deletion and its notices then go through
// makeChange.
QCoro::Task<void> deleteSession(Scope scope)
{
    if (!scope->context())
        co_return;
    auto asking = kit::TavroloDialog::confirmDestructive(
        scope->context(),
        menuText(u"Delete training session", u"Poista treenisessio"),
        menuText(u"Are you sure you want to delete this training session? This action cannot be "
                 u"undone.",
                 u"Haluatko varmasti poistaa tämän treenisession? Tätä toimintoa ei voi perua."),
        menuText(u"Delete", u"Poista"),
        menuText(u"Cancel", u"Peruuta"));
    const auto answer = co_await std::move(asking);
    // A dialog closed without an answer counts as "no". The context is tested a second time
    // because it may have gone while the question was open, and the deletion is then not started.
    if (!answer.value_or(false) || !scope->context())
        co_return;
    auto deleting =
        makeChange(scope,
                   {.inExplorer =
                        [scope](SessionExplorerState &controller) {
                            return controller.deleteSessionById(scope->sessionId);
                        },
                    .stored = [scope] { return deleteStoredSession(scope); },
                    .errorLog = QStringLiteral("Error deleting training session"),
                    .failure = menuText(u"Failed to delete training session",
                                        u"Treenisession poisto epäonnistui"),
                    .success = menuText(u"Training session deleted.", u"Treenisessio poistettu.")});
    co_await std::move(deleting);
}

// Takes the session by value: the menu entry keeps its own copy and this one is moved into the
// dialog. A failure is only logged, without a notice to the user.
QCoro::Task<void> saveAsRoute(Scope scope, training::TrainingSession session)
{
    try {
        if (scope->context()) {
            auto shown = routes::showSaveAsRouteDialog(scope->context(), std::move(session));
            co_await std::move(shown);
        }
    } catch (...) {
        logError(QStringLiteral("Error showing save route dialog"));
    }
}

QCoro::Task<void> addToMyRoutes(Scope scope, training::TrainingSession session)
{
    try {
        const auto database = scope->registry->find<database::TavroloDatabase>();
        // As in saveAsRoute, a missing context just means that no dialog opens; errors from the
        // lookup or the dialog end in the log.
        if (scope->context()) {
            auto shown =
                routes::showAddToMyRoutesDialog(scope->context(), database, std::move(session));
            co_await std::move(shown);
        }
    } catch (...) {
        logError(QStringLiteral("Error showing add to routes dialog"));
    }
}

// "Save as route", enabled with GPS data only, and "Add to my routes" with it; none for a
// session that is not stored or could not be read.
QCoro::Task<std::vector<kit::TavroloMenuItem>> routeEntries(Scope scope)
{
    std::vector<kit::TavroloMenuItem> entries;
    std::optional<training::TrainingSession> session;
    try {
        auto loading = loadSession(*scope->registry, scope->sessionId);
        session = co_await std::move(loading);
    } catch (...) {
        // A failed read costs the menu only its route entries. The empty list goes back to the
        // builder, which carries on with the remaining entries.
        logError(QStringLiteral("Error checking GPS data for Save as Route"));
        co_return entries;
    }
    if (!session)
        co_return entries;
    // Whether there is GPS data can only be told from the loaded session, hence the read while the
    // menu is being built. The actions below keep copies of that session, so choosing one does not
    // load it again.
    const bool hasGps = routes::sessionHasGpsData(*session);
    kit::TavroloMenuItem save{.icon = kit::icons::save,
                              .label = menuText(u"Save as route", u"Tallenna reittinä"),
                              .action = [scope, session = *session] {
                                  runtime::fireAndForget(saveAsRoute(scope, session),
                                                         QStringLiteral("Save as route"));
                              }};
    // Without GPS data "Save as route" stays visible but disabled and loses its action, while "Add
    // to my routes" is left out altogether.
    save.enabled = hasGps;
    if (!hasGps)
        save.action = {};
    entries.push_back(std::move(save));
    if (hasGps) {
        entries.push_back({.icon = kit::icons::plus,
                           .label = menuText(u"Add to my routes", u"Lisää Omiin reitteihin"),
                           .action = [scope, session = *session] {
                               runtime::fireAndForget(addToMyRoutes(scope, session),
                                                      QStringLiteral("Add to my routes"));
                           }});
    } else {
        menuLog().debug(QStringLiteral("Session ") + scope->sessionId
                        + QStringLiteral(" has no GPS data, Save/Add routes disabled"));
    }
    co_return entries;
}

kit::TavroloMenuItem submenuParent(kit::Icon icon, const QString &label)
{
    // The kit menu draws the arrow of an entry with sub-entries itself.
    kit::TavroloMenuItem item{.icon = icon, .label = label};
    return item;
}

// Lets a failed read throw: the builder catches it and offers a plain "Add tag" entry in place of
// the submenu.
QCoro::Task<std::vector<database::AbstractTag>> catalogue(runtime::ServiceRegistry &registry)
{
    const auto repository = registry.find<tags::AbstractTagRepository>();
    auto reading = repository->getAbstractTags();
    co_return co_await std::move(reading);
}

// The type of the row as text: "type", else the first key ending in ".type".
std::optional<QString> rowType(const Row &row)
{
    // A "type" key settles the matter even when its value is not a text: with "type" = null and
    // "a.type" = "RUNNING" the result is nullopt and the second key is not tried. Suffixed keys
    // count only when "type" is absent, and there too the first match decides.
    if (row.contains(u"type"))
        return textOf(row, u"type");
    for (const auto &entry : row) {
        if (entry.key.endsWith(u".type"))
            return entry.value.isText() ? std::optional(entry.value.toText()) : std::nullopt;
    }
    return std::nullopt;
}

using BatchAdd = QCoro::Task<void> (SessionExplorerState::*)(QString, QPointer<QObject>);

// Runs one of the explorer's batch adds for the value, its questions asked over the menu's
// context.
std::function<void()> batchAdd(Scope scope, BatchAdd add, QString value, QString what)
{
    // The controller and context are looked up when the entry is chosen, not when it is built. If
    // the explorer has gone by then, nothing happens. The scope, value and task name are moved
    // into the function, which owns them.
    return [scope = std::move(scope), add, value = std::move(value), what = std::move(what)] {
        if (const auto controller = scope->controller())
            runtime::fireAndForget(
                (controller.data()->*add)(value, QPointer<QObject>(scope->context())), what);
    };
}

// The batch adds of the row's type and tags; their actions only in the explorer's form.
std::vector<kit::TavroloMenuItem> addMultipleEntries(const Scope &scope, const Row &row)
{
    std::vector<kit::TavroloMenuItem> entries;
    // In the plain menu the same entries are built, but disabled and without an action, so the
    // user sees them without being able to run them.
    const bool acts = scope->options.explorer.has_value();
    if (const auto type = rowType(row); type && !type->isEmpty()) {
        // Only the label is changed: "RUNNING" reads "Add all Running for time range", while the
        // batch add below gets the type exactly as the row has it.
        const QString capitalised = type->left(1).toUpper() + type->mid(1).toLower();
        kit::TavroloMenuItem entry{.label = menuText(u"Add all ", u"Lisää kaikki ") + capitalised
                                            + menuText(u" for time range", u" aikaväliltä")};
        if (acts) {
            entry.action = batchAdd(scope,
                                    &SessionExplorerState::addAllSessionsOfType,
                                    *type,
                                    QStringLiteral("Add all of type"));
        }
        entry.enabled = acts;
        entries.push_back(std::move(entry));
    }
    for (const auto &object : tagObjectsOf(row)) {
        const auto code = textOf(object, u"tagTypeCode");
        // The label prefers the custom name and falls back on the type code. The code is required
        // in any case, because it is what addAllSessionsWithTag is given: a tag with a name but no
        // code gets no entry.
        const auto name = textOf(object, u"customName") ? textOf(object, u"customName") : code;
        if (!code || !name)
            continue;
        kit::TavroloMenuItem entry{.label = menuText(u"Add all with ", u"Lisää kaikki joilla on ")
                                            + *name};
        if (acts) {
            entry.action = batchAdd(scope,
                                    &SessionExplorerState::addAllSessionsWithTag,
                                    *code,
                                    QStringLiteral("Add all with tag"));
        }
        entry.enabled = acts;
        // The circle is there to show the tag's colour, so an entry whose colour is missing or
        // cannot be parsed has no icon.
        entry.iconColor = parsedColor(textOf(object, u"color"));
        if (entry.iconColor)
            entry.icon = kit::icons::circle;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// An empty answer in the form of a task, for the installed graph menu, whose function has to
// return a task even when there is nothing to build.
QCoro::Task<std::vector<kit::TavroloMenuItem>> noEntries()
{
    co_return {};
}

} // namespace

// Loads the session and lets the explorer's controller open it. The controller and the widget are
// guarded pointers taken by value, since either can be destroyed during the load; both are tested
// afterwards, and if one is gone or the session is not stored, nothing opens. Errors are logged
// and not passed on, so callers need no catch of their own.
QCoro::Task<void> openExplorerSessionDetails(QPointer<SessionExplorerState> controller,
                                             QPointer<QWidget> context,
                                             QString sessionId,
                                             runtime::ServiceRegistry &registry)
{
    try {
        auto loading = loadSession(registry, sessionId);
        const auto session = co_await std::move(loading);
        if (session && context && controller)
            controller->openSessionDetails(*session);
    } catch (...) {
        logError(QStringLiteral("Error opening session details"));
    }
}

// Puts the menu together in display order. It reads from the stored data along the way, so entries
// whose read fails are dropped or simplified and the others still appear. After an await the
// widget must be taken from scope->context() and not from the context parameter, which may point
// to a destroyed widget by then.
QCoro::Task<std::vector<kit::TavroloMenuItem>>
buildTrainingSessionContextMenuItems(QWidget *context,
                                     Row row,
                                     TrainingSessionMenuOptions options,
                                     runtime::ServiceRegistry &registry)
{
    std::vector<kit::TavroloMenuItem> items;
    const QString id = menuRowSessionId(row);
    // Without an id no entry could act on anything, so the result is an empty list and an error in
    // the log.
    if (id.isEmpty()) {
        menuLog().error(QStringLiteral("Cannot create context menu: session ID not found in data"),
                        QString());
        co_return items;
    }
    // Read before options is moved into the scope in the next statement; from there on the options
    // are found in scope->options.
    const bool explorer = options.explorer.has_value();
    const auto scope = std::make_shared<const MenuScope>(
        MenuScope{kit::MenuAnchor(context), &registry, id, std::move(options)});
    // Read once and captured by the tag entries. A missing start does not change the menu; it only
    // shows when one of those entries is chosen.
    const auto start = startTimeOf(row);

    items.push_back({.icon = kit::icons::info,
                     .label = menuText(u"Open details", u"Avaa tiedot"),
                     .action = [scope] {
                         runtime::fireAndForget(openDetails(scope), QStringLiteral("Open details"));
                     }});
    // Only the plain menu loads the session here, for its route entries. The explorer's entries
    // need just the id and load what they need when chosen.
    if (explorer) {
        items.push_back({.icon = kit::icons::plus,
                         .label = menuText(u"Add to workbench", u"Lisää työpöydälle"),
                         .action = [scope] {
                             if (const auto controller = scope->controller())
                                 runtime::fireAndForget(
                                     controller->addToWorkbenchById(scope->sessionId),
                                     QStringLiteral("Add to workbench"));
                         }});
        items.push_back({.icon = kit::icons::pencil,
                         .label = menuText(u"Clip session", u"Leikkaa sessio"),
                         .action = [scope] {
                             runtime::fireAndForget(openClip(scope),
                                                    QStringLiteral("Clip session"));
                         }});
    } else {
        auto reading = routeEntries(scope);
        for (auto &entry : co_await std::move(reading))
            items.push_back(std::move(entry));
    }
    items.push_back(
        {.icon = kit::icons::search,
         .label = menuText(u"Find similar sessions", u"Etsi samankaltaisia harjoituksia"),
         .action = [scope, row] {
             runtime::fireAndForget(findSimilar(scope, row),
                                    QStringLiteral("Find similar sessions"));
         }});

    // "Add tag": the dialog and one quick entry per catalogue tag.
    const auto openDialog = [scope, start] {
        runtime::fireAndForget(openTagDialog(scope, start), QStringLiteral("Assign tag dialog"));
    };
    // Tells a failed read from an empty catalogue. With no value there is a single "Add tag" entry
    // that opens the dialog; with an empty list there is a submenu holding just the dialog entry.
    std::optional<std::vector<database::AbstractTag>> catalogueTags;
    try {
        auto reading = catalogue(registry);
        catalogueTags = co_await std::move(reading);
    } catch (...) {
        logError(QStringLiteral("Error creating add tag submenu"));
    }
    if (catalogueTags) {
        auto addTag = submenuParent(kit::icons::tag, menuText(u"Add tag", u"Lisää tunniste"));
        addTag.submenuMaxHeight = 400.0;
        addTag.subItems.push_back(
            {.label = menuText(u"Open tag dialog...", u"Avaa tunnistevalinta..."),
             .action = openDialog});
        for (const auto &tag : *catalogueTags) {
            // The action captures its own copy of the catalogue tag, because the list it comes
            // from ends with this coroutine while the entry lives on in the menu.
            kit::TavroloMenuItem quick{.icon = kit::icons::circle,
                                       .label = tag.customName.value_or(tag.tagTypeCode),
                                       .action = [scope, tag, start] {
                                           runtime::fireAndForget(quickTag(scope, tag, start),
                                                                  QStringLiteral("Quick tag"));
                                       }};
            quick.iconColor = parsedColor(tag.color).value_or(QColor(Qt::gray));
            addTag.subItems.push_back(std::move(quick));
        }
        items.push_back(std::move(addTag));
    } else {
        items.push_back({.icon = kit::icons::tag,
                         .label = menuText(u"Add tag", u"Lisää tunniste"),
                         .action = openDialog});
    }

    // "Remove tag": the explorer offers the tags its row carries; the plain menu falls back on
    // the stored ones.
    std::vector<std::pair<QString, QString>> removable; // name, tag id
    // Pairs the shown name with the id that removeTag needs. Both forms name a tag by its custom
    // name, else by its type code.
    if (explorer) {
        for (const auto &object : tagObjectsOf(row))
            removable.emplace_back(
                textOf(object, u"customName")
                    .value_or(textOf(object, u"tagTypeCode").value_or(QString())),
                textOf(object, u"id").value_or(QString()));
    } else {
        try {
            auto reading = loadTagModelsForSession(registry, id, row);
            for (const auto &tag : co_await std::move(reading))
                removable.emplace_back(tag.customName.value_or(tag.tagTypeCode), tag.id);
        } catch (...) {
            // When the stored tags cannot be read the menu goes on without them; with nothing
            // collected, the "Remove tag" entry is left out below.
            logError(QStringLiteral("Error reading the session's tags"));
        }
    }
    if (!removable.empty()) {
        auto remove = submenuParent(kit::icons::trash, menuText(u"Remove tag", u"Poista tunniste"));
        for (const auto &[name, tagId] : removable) {
            remove.subItems.push_back(
                {.label = menuText(u"Remove ", u"Poista ") + name, .action = [scope, tagId] {
                     runtime::fireAndForget(removeTag(scope, tagId), QStringLiteral("Remove tag"));
                 }});
        }
        items.push_back(std::move(remove));
    }

    // Built for both forms; addMultipleEntries has already disabled the entries where there is no
    // explorer. On a mobile-size window the plain menu does not use them.
    auto multiple = addMultipleEntries(scope, row);
    if (explorer) {
        if (!multiple.empty()) {
            auto parent =
                submenuParent(kit::icons::plus, menuText(u"Add multiple", u"Lisää useita"));
            parent.subItems = std::move(multiple);
            items.push_back(std::move(parent));
        }
    } else if (!scope->context() || !common::isMobileSize(scope->context()->window()->width())) {
        // The workbench lives on the sessions page: here its entries are shown, not offered.
        kit::TavroloMenuItem add{.icon = kit::icons::plus,
                                 .label = menuText(u"Add to workbench", u"Lisää työpöydälle")};
        add.enabled = false;
        items.push_back(std::move(add));
        // With no widget left the list ends here, after the disabled entry and without the batch
        // adds and "Delete".
        if (!scope->context())
            co_return items;
        if (!multiple.empty()) {
            auto parent =
                submenuParent(kit::icons::plus,
                              menuText(u"Add multiple to workbench", u"Lisää useita työpöydälle"));
            parent.subItems = std::move(multiple);
            items.push_back(std::move(parent));
        }
    }

    // Added last in both forms. The action only starts deleteSession, which asks for confirmation
    // before anything is removed.
    kit::TavroloMenuItem remove{
        .icon = kit::icons::trash, .label = menuText(u"Delete", u"Poista"), .action = [scope] {
            runtime::fireAndForget(deleteSession(scope), QStringLiteral("Delete session"));
        }};
    remove.textColor = QColor(0xE5, 0x39, 0x35);
    remove.iconColor = remove.textColor;
    items.push_back(std::move(remove));
    co_return items;
}

// Gives graphs the plain form of this menu for their training session rows. The options are left
// at their defaults, so no callback is told when a tag changes or a session is deleted from there.
void installGraphTrainingSessionMenu(runtime::ServiceRegistry &registry)
{
    // The installed function keeps this pointer and uses it whenever a menu is opened, so the
    // registry has to live as long as the function can be called.
    runtime::ServiceRegistry *registered = &registry;
    graph::installTrainingSessionMenuItems(
        registry,
        QStringLiteral("training session"),
        [registered](QWidget *context, widget_spec::Json row) {
            // Tested before the JSON row is converted: without a widget to open over, the answer
            // is an empty menu.
            if (!context)
                return noEntries();
            return buildTrainingSessionContextMenuItems(
                context, chart_core::rowFromJson(row), {}, *registered);
        });
}

} // namespace tavrolo::explorer
