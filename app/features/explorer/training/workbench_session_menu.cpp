/*
 * Builds the context menu for one session row and carries out what its entries start.
 * buildWorkbenchSessionMenuItems reads the id, start time and tags from the row, awaits the tag
 * catalogue once, and returns items whose actions hold their own copies of that data. Choosing an
 * entry starts a coroutine through fireAndForget, so nothing waits for its result and each
 * coroutine handles its own outcome. The widget and the controller travel as QPointers, because
 * either may be destroyed while a task is suspended, and they are tested before use. The service
 * registry is held by plain reference or pointer and must outlive the menu and its running tasks.
 */
#include "features/explorer/training/workbench_session_menu.h"

#include "common/ui_util.h"
#include "common/uuid.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"
#include "data/database/tavrolo_database.h"
#include "features/explorer/training/session_explorer_state.h"
#include "features/explorer/training/session_ids.h"
#include "features/tags/data/session_row_tags.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/session_tag_writes.h"
#include "features/tags/ui/similar_sessions_flow.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/details_view/session_trim_view.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "tavrolo_ui_library/kit/dialog/tavrolo_dialog.h"
#include "tavrolo_ui_library/kit/icons.h"
#include "tavrolo_ui_library/kit/notice/snackbar_rules.h"
#include "tavrolo_ui_library/kit/notice/tavrolo_snackbar.h"
#include "tavrolo_ui_library/kit_core/color_utils.h"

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

// Gets no exception as an argument, and neither does errorMessage(). The callers here all run it
// inside a catch block, while the exception is still being handled; keep new calls there too.
void logError(const QString &message)
{
    const QString error = runtime::errorMessage();
    menuLog().error(message, error);
}

// Callers pass a QPointer that turns into a null pointer once the widget is gone, so a late
// success ends silently instead of touching a dead parent.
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

// Gives a value only for text; a null, a number or a list yields nullopt. An empty text still
// counts as a value, so a caller's value_or fallback does not replace it.
std::optional<QString> textOf(const Row &row, QStringView key)
{
    const Value &value = row.value(key);
    return value.isText() ? std::optional(value.toText()) : std::nullopt;
}

// Keeps the order of the list. A "_tagObjects" value that is not a list gives an empty result, and
// elements that are not maps are skipped, so callers can read the rows without checking their
// kind.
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

// Prefers the plain key and otherwise takes the first entry, in row order, whose key ends in
// ".start_time" and holds a date-time. A key like "session.start_time" matches, while
// "restart_time" does not, because the dot is part of the suffix. A start time stored as text is
// passed over.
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

// A missing colour and one that cannot be parsed both give nullopt, which leaves the fallback to
// the caller: quick tags turn gray, while "Add all with" entries go without an icon.
std::optional<QColor> parsedColor(const std::optional<QString> &colourText)
{
    if (!colourText)
        return std::nullopt;
    const auto parsed = kit_core::parseColor(*colourText);
    if (!parsed)
        return std::nullopt;
    // fromRgba keeps the alpha channel; QColor::fromRgb would drop it and make the colour opaque.
    return QColor::fromRgba(parsed->argb);
}

// Turns a saved tag into the row form the controller is given. The keys must match those in
// quickTag's row, and "id", "customName", "tagTypeCode" and "color" are also the ones the menu
// reads from a row's tag objects. Absent optionals become a null Value, so the key itself is still
// present.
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

// The id is taken by value because the coroutine frame must own it across the await; the caller's
// string may be gone by then. An id with no stored session gives nullopt, which is not an error,
// and exceptions from the query pass on to the caller.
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

// The pointers are tested after the load, since the widget or controller may vanish while the
// query runs. A session that no longer exists opens nothing, and a failure here goes only to the
// log.
QCoro::Task<void> openDetails(QPointer<QWidget> context,
                              QPointer<SessionExplorerState> controller,
                              runtime::ServiceRegistry &registry,
                              QString id)
{
    try {
        auto loading = loadSession(registry, id);
        const auto session = co_await std::move(loading);
        if (session && context && controller)
            controller->openSessionDetails(*session);
    } catch (...) {
        logError(QStringLiteral("Error opening session details"));
    }
}

QCoro::Task<void>
openClip(QPointer<QWidget> context, runtime::ServiceRegistry &registry, QString id)
{
    bool failed = false;
    try {
        auto loading = loadSession(registry, id);
        const auto session = co_await std::move(loading);
        // The opener is looked up with tryFind and tested below, so an application that registers
        // none simply shows no trim view.
        const auto opener = registry.tryFind<training_details_view::SessionTrimViewOpener>();
        if (session && context && opener)
            opener->openTrimView(*session, {});
    } catch (...) {
        logError(QStringLiteral("Error opening clip dialog"));
        failed = true;
    }
    // Reached for failures only; a session that was not found or a widget that closed meanwhile
    // leaves the flag false and ends without a notice.
    if (failed)
        errorNotice(
            context,
            menuText(u"Failed to open clip dialog", u"Leikkausikkunan avaaminen epäonnistui"));
}

// Uses the tags the row already carries and reads the stored ones only when the row yields none,
// which saves a query in the common case of a row with tags.
QCoro::Task<void> findSimilar(QPointer<QWidget> context, Row row, QString id)
{
    bool failed = false;
    try {
        std::vector<session_routes::TagModel> tags = tags::tagModelsFromSessionDataRow(row);
        if (tags.empty()) {
            auto reading = tags::getTagsForSessions(QStringList{id});
            tags = co_await std::move(reading);
        }
        // The read above may have suspended, so the widget is tested here and not at the start.
        // The id stays in this frame until the flow has finished.
        if (context) {
            auto flow = tags_ui::showSimilarSessionsTaggingFlow(context, std::move(tags), id);
            co_await std::move(flow);
        }
    } catch (...) {
        logError(QStringLiteral("Error opening similar sessions dialog"));
        failed = true;
    }
    if (failed)
        errorNotice(context,
                    menuText(u"Failed to open similar sessions",
                             u"Samankaltaisten harjoitusten avaaminen epäonnistui"));
}

QCoro::Task<void> quickTag(QPointer<QWidget> context,
                           QPointer<SessionExplorerState> controller,
                           runtime::ServiceRegistry &registry,
                           database::AbstractTag catalogueTag,
                           QString sessionId,
                           std::optional<common::DateTime> start)
{
    if (!context)
        co_return;
    // A row without a usable start time still gets its quick tag entries; choosing one ends here
    // with a warning in the log, since a tag cannot be built without a start.
    if (!start) {
        menuLog().warning(QStringLiteral("Could not extract session start time for quick tag"));
        co_return;
    }
    bool failed = false;
    try {
        database::Tag tag;
        // The id is made here, before the write, so the row handed to the controller below can
        // carry the same id without reading the tag back. "Remove tag" depends on that id.
        tag.id = common::generateUuidV4();
        tag.abstractTagId = catalogueTag.id;
        tag.startTime = *start;
        // The tag covers one hour from the session's start, whatever the session's own length: a
        // start at 23:30 gives an end at 00:30 the next day.
        tag.endTime = start->add(std::chrono::seconds(3600));
        // Both days are the start's calendar day, also when the hour runs past midnight.
        tag.startDay = start->toLocal().startOfDay();
        tag.endDay = tag.startDay;
        tag.sessionId = sessionId;
        tag.integration = catalogueTag.integration;
        const auto assign = registry.find<tags::AssignTagToSessionUseCase>();
        tags::AssignTagToSessionParams params{tag};
        auto call = assign->call(std::move(params));
        const auto result = co_await std::move(call);
        // A failure result is turned into an exception so that it takes the same path as a thrown
        // one: logged, then shown as an error. It also keeps the controller from being told about
        // a tag that was not stored.
        if (result.isFailure())
            throw std::runtime_error(result.error().message.toStdString());
        // The tag is already stored at this point. If the controller is gone, only the update of
        // its view is skipped and the success notice still follows.
        if (controller) {
            const Value customName =
                catalogueTag.customName ? Value(*catalogueTag.customName) : Value();
            controller->addTagToSession(sessionId,
                                        Row{{"id", tag.id},
                                            {"customName", customName},
                                            {"tagTypeCode", catalogueTag.tagTypeCode},
                                            {"color", catalogueTag.color},
                                            {"comment", Value()},
                                            {"startTime", tag.startTime},
                                            {"endTime", tag.endTime},
                                            {"startDay", tag.startDay},
                                            {"endDay", tag.endDay},
                                            {"integration", catalogueTag.integration},
                                            {"sessionId", sessionId},
                                            {"abstractTagId", catalogueTag.id}});
        }
        successNotice(context,
                      catalogueTag.customName.value_or(catalogueTag.tagTypeCode)
                          + QStringLiteral(" assigned."));
    } catch (...) {
        logError(QStringLiteral("Error assigning quick tag"));
        failed = true;
    }
    if (failed)
        errorNotice(context,
                    menuText(u"Failed to assign tag", u"Tunnisteen lisääminen epäonnistui"));
}

QCoro::Task<void> openTagDialog(QPointer<QWidget> context,
                                QPointer<SessionExplorerState> controller,
                                runtime::ServiceRegistry &registry,
                                QString sessionId,
                                std::optional<common::DateTime> start)
{
    if (!context)
        co_return;
    if (!start) {
        menuLog().warning(QStringLiteral("Could not extract session start time for tag dialog"));
        co_return;
    }
    const auto dialog = registry.tryFind<tags::AssignTagDialog>();
    if (!dialog)
        co_return;
    // The callback owns copies of the pointers and the id, so it does not depend on this frame. If
    // the widget is gone it returns at once, and the controller is not updated either. Otherwise
    // each written tag is added separately, so saving three tags means three addTagToSession
    // calls.
    auto onSave = [context, controller, sessionId](std::vector<session_routes::TagModel> written) {
        if (!context)
            return;
        successNotice(context, menuText(u"Tag(s) assigned.", u"Tunnisteet lisätty."));
        if (!controller)
            return;
        for (const auto &tag : written)
            controller->addTagToSession(sessionId, tagObjectOf(tag));
    };
    auto shown = dialog->show(context, *start, sessionId, std::move(onSave));
    co_await std::move(shown);
}

// The removal itself, and the logging of its failure, belong to the controller; this coroutine
// only reports the outcome. Without a controller nothing was removed, so it returns before either
// notice can appear.
QCoro::Task<void> removeTag(QPointer<QWidget> context,
                            QPointer<SessionExplorerState> controller,
                            QString sessionId,
                            QString tagId)
{
    if (!controller)
        co_return;
    bool failed = false;
    try {
        auto removal = controller->removeTagFromSession(sessionId, tagId);
        co_await std::move(removal);
    } catch (...) {
        // The controller has logged it; the user learns of it here.
        failed = true;
    }
    if (failed)
        errorNotice(context, menuText(u"Failed to remove tag", u"Tunnisteen poisto epäonnistui"));
    else
        successNotice(context, menuText(u"Tag removed.", u"Tunniste poistettu."));
}

QCoro::Task<void> deleteSession(QPointer<QWidget> context,
                                QPointer<SessionExplorerState> controller,
                                QString sessionId)
{
    if (!context)
        co_return;
    auto asking = kit::TavroloDialog::confirmDestructive(
        context,
        menuText(u"Delete training session", u"Poista treenisessio"),
        menuText(u"Are you sure you want to delete this training session? This action cannot be "
                 u"undone.",
                 u"Haluatko varmasti poistaa tämän treenisession? Tätä toimintoa ei voi perua."),
        menuText(u"Delete", u"Poista"),
        menuText(u"Cancel", u"Peruuta"));
    const auto answer = co_await std::move(asking);
    // No answer counts as "no", so only an explicit confirmation deletes. The pointers are tested
    // again because the dialog can stay open for long, and the widget or controller may be
    // destroyed meanwhile.
    if (!answer.value_or(false) || !context || !controller)
        co_return;
    bool failed = false;
    try {
        auto deleting = controller->deleteSessionById(sessionId);
        co_await std::move(deleting);
    } catch (...) {
        logError(QStringLiteral("Error deleting training session"));
        failed = true;
    }
    if (failed)
        errorNotice(
            context,
            menuText(u"Failed to delete training session", u"Treenisession poisto epäonnistui"));
    else
        successNotice(context, menuText(u"Training session deleted.", u"Treenisessio poistettu."));
}

// Makes an item with no action of its own; the caller must fill subItems before adding it to the
// menu.
kit::TavroloMenuItem submenuParent(kit::Icon icon, const QString &label)
{
    kit::TavroloMenuItem item{.icon = icon, .label = label};
    return item;
}

// Does not catch errors: the menu builder does, and uses the failure to choose a simpler "Add tag"
// entry.
QCoro::Task<std::vector<database::AbstractTag>> catalogue(runtime::ServiceRegistry &registry)
{
    const auto repository = registry.find<tags::AbstractTagRepository>();
    auto reading = repository->getAbstractTags();
    co_return co_await std::move(reading);
}

} // namespace

// A plain "type" key decides alone, even when it holds no text, in which case there is no label.
// Only when that key is absent is the first key ending in ".type" used. A missing or empty type
// gives nullopt, and the menu then leaves the entry out.
std::optional<QString> addAllOfTypeLabel(const Row &row)
{
    std::optional<QString> type = textOf(row, u"type");
    if (!row.contains(u"type")) {
        for (const auto &entry : row) {
            if (entry.key.endsWith(u".type")) {
                type = entry.value.isText() ? std::optional(entry.value.toText()) : std::nullopt;
                // Stops at the first matching key even if its value is not text; later ".type"
                // keys are not tried.
                break;
            }
        }
    }
    if (!type || type->isEmpty())
        return std::nullopt;
    // Only the first letter of the whole text is raised and the rest is lowered: "TRAIL RUN"
    // becomes "Trail run". This form is for display only; the query uses the raw type.
    const QString capitalised = type->left(1).toUpper() + type->mid(1).toLower();
    return menuText(u"Add all ", u"Lisää kaikki ") + capitalised
           + menuText(u" for time range", u" aikaväliltä");
}

QCoro::Task<std::vector<kit::TavroloMenuItem>>
buildWorkbenchSessionMenuItems(QWidget *context,
                               Row row,
                               QPointer<SessionExplorerState> controller,
                               runtime::ServiceRegistry &registry)
{
    // Made before the await below, so it notices if the widget is destroyed while the catalogue is
    // read. The raw context pointer must not be used after that point.
    const QPointer<QWidget> guard(context);
    std::vector<kit::TavroloMenuItem> items;
    const QString id = menuRowSessionId(row);
    // Every entry acts on the id, so without one the menu is empty rather than partly usable.
    // Callers must be ready for an empty list.
    if (id.isEmpty()) {
        menuLog().error(QStringLiteral("Cannot create context menu: session ID not found in data"),
                        QString());
        co_return items;
    }
    // The actions outlive this coroutine's frame, so they capture this pointer by value along with
    // copies of the other data.
    runtime::ServiceRegistry *registered = &registry;
    const auto start = startTimeOf(row);

    items.push_back({.icon = kit::icons::info,
                     .label = menuText(u"Open details", u"Avaa tiedot"),
                     .action = [guard, controller, registered, id] {
                         runtime::fireAndForget(openDetails(guard, controller, *registered, id),
                                                QStringLiteral("Open details"));
                     }});
    items.push_back({.icon = kit::icons::plus,
                     .label = menuText(u"Add to workbench", u"Lisää työpöydälle"),
                     .action = [controller, id] {
                         // Tested when the entry is chosen, not when the menu is built, since the
                         // controller may be destroyed while the menu is open.
                         if (controller)
                             runtime::fireAndForget(controller->addToWorkbenchById(id),
                                                    QStringLiteral("Add to workbench"));
                     }});
    items.push_back({.icon = kit::icons::pencil,
                     .label = menuText(u"Clip session", u"Leikkaa sessio"),
                     .action = [guard, registered, id] {
                         runtime::fireAndForget(openClip(guard, *registered, id),
                                                QStringLiteral("Clip session"));
                     }});
    // The whole row is copied into the action because findSimilar looks for tags in it before it
    // reads the stored ones.
    items.push_back(
        {.icon = kit::icons::search,
         .label = menuText(u"Find similar sessions", u"Etsi samankaltaisia harjoituksia"),
         .action = [guard, row, id] {
             runtime::fireAndForget(findSimilar(guard, row, id),
                                    QStringLiteral("Find similar sessions"));
         }});

    // "Add tag": the dialog and one quick entry per catalogue tag.
    const auto openDialog = [guard, controller, registered, id, start] {
        runtime::fireAndForget(openTagDialog(guard, controller, *registered, id, start),
                               QStringLiteral("Assign tag dialog"));
    };
    // Tells a failed read from an empty catalogue. An empty one still gives the submenu, holding
    // just the dialog entry; a failed one leaves this unset, and "Add tag" becomes a single item
    // that opens the dialog. Either way the rest of the menu is built.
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
        // The loop variable refers into a vector that dies with this coroutine, so the action
        // captures the tag by value. The label falls back from the custom name to the type code,
        // as the notice in quickTag does.
        for (const auto &tag : *catalogueTags) {
            kit::TavroloMenuItem quick{
                .icon = kit::icons::circle,
                .label = tag.customName.value_or(tag.tagTypeCode),
                .action = [guard, controller, registered, tag, id, start] {
                    runtime::fireAndForget(quickTag(guard, controller, *registered, tag, id, start),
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

    // "Remove tag": the tags the row carries; the stored ones are not read here.
    const auto objects = tagObjectsOf(row);
    // A row without tag objects gets no "Remove tag" entry at all, rather than an empty submenu.
    if (!objects.empty()) {
        auto remove = submenuParent(kit::icons::trash, menuText(u"Remove tag", u"Poista tunniste"));
        for (const auto &object : objects) {
            const QString name = textOf(object, u"customName")
                                     .value_or(textOf(object, u"tagTypeCode").value_or(QString()));
            const QString tagId = textOf(object, u"id").value_or(QString());
            remove.subItems.push_back({.label = menuText(u"Remove ", u"Poista ") + name,
                                       .action = [guard, controller, id, tagId] {
                                           runtime::fireAndForget(
                                               removeTag(guard, controller, id, tagId),
                                               QStringLiteral("Remove tag"));
                                       }});
        }
        items.push_back(std::move(remove));
    }

    // "Add multiple": all of the row's type, all with one of its tags.
    auto multiple = submenuParent(kit::icons::plus, menuText(u"Add multiple", u"Lisää useita"));
    // The label is present only when a non-empty type was found, so it doubles as the test for
    // offering this entry.
    if (const auto label = addAllOfTypeLabel(row)) {
        // The type is looked up again because the label carries only its display form: for
        // "RUNNING" the user reads "Running", but the controller must get "RUNNING". The order of
        // lookup has to stay in step with addAllOfTypeLabel, or the entry would add another type
        // than it names.
        QString type = textOf(row, u"type").value_or(QString());
        if (type.isEmpty()) {
            for (const auto &entry : row) {
                if (entry.key.endsWith(u".type") && entry.value.isText()) {
                    type = entry.value.toText();
                    break;
                }
            }
        }
        multiple.subItems.push_back(
            {.label = *label, .action = [guard, controller, type] {
                 // The guard is read when the entry is chosen, so the controller receives an empty
                 // QPointer if the widget is already gone.
                 if (controller)
                     runtime::fireAndForget(
                         controller->addAllSessionsOfType(type, QPointer<QObject>(guard.data())),
                         QStringLiteral("Add all of type"));
             }});
    }
    for (const auto &object : objects) {
        const auto code = textOf(object, u"tagTypeCode");
        const auto name = textOf(object, u"customName") ? textOf(object, u"customName") : code;
        // The code is what the controller searches by, so a tag without one is skipped even if it
        // has a custom name. A tag named "Race week" with code "race" is labelled by the name but
        // queried as "race".
        if (!code || !name)
            continue;
        kit::TavroloMenuItem entry{
            .label = menuText(u"Add all with ", u"Lisää kaikki joilla on ") + *name,
            .action = [guard, controller, code = *code] {
                if (controller)
                    runtime::fireAndForget(
                        controller->addAllSessionsWithTag(code, QPointer<QObject>(guard.data())),
                        QStringLiteral("Add all with tag"));
            }};
        entry.iconColor = parsedColor(textOf(object, u"color"));
        // The circle serves as a colour swatch, so it is set only when the tag's colour could be
        // parsed.
        if (entry.iconColor)
            entry.icon = kit::icons::circle;
        multiple.subItems.push_back(std::move(entry));
    }
    // Stays out of the menu when the row offers neither a type nor a tag with a code.
    if (!multiple.subItems.empty())
        items.push_back(std::move(multiple));

    // Added last, so it stays at the end however many of the optional entries above are present.
    // The action itself only opens the confirmation; deleting follows in deleteSession.
    kit::TavroloMenuItem remove{.icon = kit::icons::trash,
                                .label = menuText(u"Delete", u"Poista"),
                                .action = [guard, controller, id] {
                                    runtime::fireAndForget(deleteSession(guard, controller, id),
                                                           QStringLiteral("Delete session"));
                                }};
    remove.textColor = QColor(0xE5, 0x39, 0x35);
    remove.iconColor = remove.textColor;
    items.push_back(std::move(remove));
    co_return items;
}

} // namespace tavrolo::explorer
