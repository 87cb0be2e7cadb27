/*
 * Copies tags from the Oura proxy into the local catalogue and assignments. All pages are first
 * collected in memory, then the catalogue and the assignments already stored are read, and a loop
 * handles the fetched tags in order: choose or create the catalogue tag, then write the assignment
 * unless its id is stored. The catalogue copy grows during the loop, so a type created for one tag
 * is found for the next. Writes are awaited one by one with no transaction around the loop, so a
 * later run picks up after an interrupted one by skipping the stored ids.
 */
#include "features/tags/oura/oura_tag_sync.h"

#include "common/json_member.h"
#include "common/json_text.h"
#include "common/result.h"
#include "common/uuid.h"
#include "features/tags/data/tag_repository.h"
#include "features/tags/usecases/tag_use_cases.h"
#include "features/training/backend_error/api_error.h"
#include "http/http_client.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavrolo::tags {

namespace {

using Json = nlohmann::ordered_json;
using FetchResult = common::Result<std::vector<Json>, QString>;

const QString ouraTagsPath = QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag");

// The user-facing text of a failed fetch, naming the integration.
QString ouraErrorMessage(const backend_error::ApiError &error)
{
    return backend_error::getUserFriendlyMessage(error.errorCode, QStringLiteral("Oura"));
}

// The 500 shades of the Material palette's primary swatches.
constexpr std::array<std::uint32_t, 18> materialShades500 = {
    0xFFF44336,
    0xFFE91E63,
    0xFF9C27B0,
    0xFF673AB7,
    0xFF3F51B5,
    0xFF2196F3,
    0xFF03A9F4,
    0xFF00BCD4,
    0xFF009688,
    0xFF4CAF50,
    0xFF8BC34A,
    0xFFCDDC39,
    0xFFFFEB3B,
    0xFFFFC107,
    0xFFFF9800,
    0xFFFF5722,
    0xFF795548,
    0xFF607D8B,
};

// Gives the colour as decimal text of the whole 32-bit value, not as a hex string: 0xFFF44336
// becomes "4294198070". The upper bound of bounded() is exclusive, so the index runs from 0 to 17.
QString randomTagColor()
{
    const auto index =
        QRandomGenerator::global()->bounded(static_cast<int>(materialShades500.size()));
    return QString::number(materialShades500[static_cast<std::size_t>(index)]);
}

// The first page is asked for without a token. Later pages repeat the same two dates and add the
// token from the page before.
http::HttpRequest
pageRequest(const QString &start, const QString &end, const std::optional<QString> &token)
{
    http::HttpRequest request;
    request.path = ouraTagsPath;
    // The client percent-encodes every query value, the paging token included.
    request.query = {{QStringLiteral("start_date"), start}, {QStringLiteral("end_date"), end}};
    if (token)
        request.query.emplace_back(QStringLiteral("next_token"), *token);
    return request;
}

// Answers with all pages or none: if the third page fails, the tags of the first two are dropped
// with the local list, and the caller gets just the failure text. Exceptions are turned into
// failures as well, so the caller has one result to check.
QCoro::Task<FetchResult> fetchOuraTags(std::shared_ptr<http::HttpClient> client,
                                       common::DateTime start,
                                       common::DateTime end)
{
    // Converting to local time before taking the date decides which day is asked for: 23:30 UTC on
    // the 1st is 01:30 on the 2nd in a zone two hours ahead, so the 2nd is sent.
    const QString startDate = start.toLocal().date().toString(Qt::ISODate);
    const QString endDate = end.toLocal().date().toString(Qt::ISODate);
    std::vector<Json> tags;
    std::optional<QString> token;
    try {
        do {
            auto send = client->send(pageRequest(startDate, endDate, token));
            const http::HttpResult result = co_await std::move(send);
            if (result.isFailure()) {
                const http::HttpError error = *result.errorOrNull();
                // The full error goes to the log, while the caller gets the user-facing text
                // derived from its code.
                const backend_error::ApiError apiError =
                    backend_error::parseApiError(error.response);
                logging::getLogger().error(QStringLiteral("Oura tags sync error"),
                                           QString::fromStdString(apiError.toJson().dump()));
                co_return common::Failure<QString>{ouraErrorMessage(apiError)};
            }
            const http::HttpResponse response = *result.dataOrNull();
            // A request can succeed as a transfer and still carry another status. Anything but 200
            // ends the fetch, other 2xx codes included, with an error code derived from the
            // status.
            if (response.statusCode != 200) {
                const backend_error::ApiError apiError{
                    backend_error::proxyErrorCodeForStatus(response.statusCode),
                    QStringLiteral("Oura tags sync failed"),
                    std::nullopt,
                    response.statusCode};
                logging::getLogger().warning(QStringLiteral("Oura tags sync error"),
                                             QString::fromStdString(apiError.toJson().dump()));
                co_return common::Failure<QString>{ouraErrorMessage(apiError)};
            }
            const Json &body = response.data;
            if (!body.is_object())
                throw std::runtime_error("the Oura tags answer is not a JSON object");
            // Overwritten on every page, so a page without a token ends the loop. It is read
            // before the data, which lets a page with a null "data" still lead on to the next one.
            token = common::jsonTextMember(body, "next_token");
            if (token)
                logging::getLogger().debug(QStringLiteral("Next token: ") + *token);
            // An absent or null "data" counts as an empty page and is merely logged. A value of
            // another type, or a list entry that is not an object, throws and so discards the
            // whole fetch.
            const auto *data = common::presentJsonMember(body, "data");
            if (!data) {
                logging::getLogger().warning(
                    QStringLiteral("Oura tags sync received null data field"));
            } else if (data->is_array()) {
                for (const Json &tag : *data) {
                    if (!tag.is_object())
                        throw std::runtime_error("an Oura tag is not a JSON object");
                    tags.push_back(tag);
                }
            } else {
                throw std::runtime_error("the Oura tags' \"data\" is not a list");
            }
        } while (token);
    } catch (...) {
        // Also receives the exceptions thrown above for malformed answers. Their details stay in
        // the log, and the caller gets one fixed text.
        const runtime::ErrorDescription error = runtime::describeError(std::current_exception());
        logging::getLogger().error(QStringLiteral("Unexpected error during Oura tags sync"),
                                   error.type + QStringLiteral(": ") + error.message);
        co_return common::Failure<QString>{QStringLiteral("Failed to fetch Oura tags data")};
    }
    co_return common::Success<std::vector<Json>>{std::move(tags)};
}

// Turns text already read from the tag into a date. Missing and unreadable text both throw with
// the key in the message, which ends the sync at this tag.
common::DateTime requiredDate(const Json &tag, const char *key, const std::optional<QString> &text)
{
    if (!text)
        throw std::runtime_error(std::string("Oura tag without \"") + key + "\"");
    const auto parsed = common::DateTime::tryParse(*text);
    if (!parsed)
        throw std::runtime_error(std::string("Oura tag with an unreadable \"") + key
                                 + "\": " + text->toStdString());
    (void)tag;
    return *parsed;
}

// Start time and start day are required, the ends are optional: a tag with start_day on the 3rd
// and no end_day is stored with the 3rd as both. An end that is present but unreadable throws and
// does not fall back to the start.
database::Tag assignmentOf(const Json &tag, const QString &abstractTagId)
{
    const common::DateTime startTime =
        requiredDate(tag, "start_time", common::jsonTextMember(tag, "start_time"));
    const common::DateTime startDay =
        requiredDate(tag, "start_day", common::jsonTextMember(tag, "start_day"));
    const auto endTimeText = common::jsonTextMember(tag, "end_time");
    const auto endDayText = common::jsonTextMember(tag, "end_day");
    return database::Tag{
        common::jsonTextMember(tag, "id").value_or(QString()),
        abstractTagId,
        startTime,
        endTimeText ? requiredDate(tag, "end_time", endTimeText) : startTime,
        startDay,
        endDayText ? requiredDate(tag, "end_day", endDayText) : startDay,
        std::nullopt,
        common::jsonTextMember(tag, "comment"),
        QStringLiteral("oura"),
    };
}

QCoro::Task<void>
syncRange(runtime::ServiceRegistry &registry, common::DateTime start, common::DateTime end)
{
    // Everything this call uses is looked up and held before the first suspension.
    const auto client = registry.find<http::HttpClient>();
    const auto repository = registry.find<AbstractTagRepository>();
    const auto saveAbstractTag = registry.find<SaveAbstractTagUseCase>();
    const auto assignTag = registry.find<AssignTagToSessionUseCase>();

    auto fetch = fetchOuraTags(client, start, end);
    const FetchResult fetched = co_await std::move(fetch);
    auto catalogueTask = repository->getAbstractTags();
    std::vector<database::AbstractTag> catalogue = co_await std::move(catalogueTask);
    // The later bound goes first. Both arguments have the same type, so the compiler would not
    // notice them being swapped.
    auto storedTask = repository->getTagsForRange(end, start);
    const std::vector<TypedTag> stored = co_await std::move(storedTask);

    // Checked after both reads, so a storage error in them reaches the caller even if the fetch
    // failed too. A failed fetch by itself ends the call normally, with nothing written.
    if (fetched.isFailure()) {
        logging::getLogger().error(QStringLiteral("Failed to fetch Oura tag data ")
                                   + *fetched.errorOrNull());
        co_return;
    }

    const std::vector<Json> ouraTags = *fetched.dataOrNull();
    for (const Json &ouraTag : ouraTags) {
        const QString typeCode =
            common::jsonTextMember(ouraTag, "tag_type_code").value_or(QString());
        const std::optional<QString> customName = common::jsonTextMember(ouraTag, "custom_name");
        // Type "tag_generic" with custom name "Sauna" gives the id "tag_generic_Sauna" and the
        // name "Sauna". Type "tag_late_meal" without a custom name gives the id "tag_late_meal"
        // and, with the prefix cut, the name "late_meal".
        const QString candidateId = customName ? typeCode + u'_' + *customName : typeCode;
        QString tagName = customName.value_or(typeCode);
        if (!customName && tagName.startsWith(QLatin1String("tag_")))
            tagName = tagName.mid(4);

        QString chosenId;
        // The type code is compared first, in memory. Storage is searched by name only when no
        // catalogue tag has this type.
        const auto sameType = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto &t) {
            return t.tagTypeCode == typeCode;
        });
        if (sameType == catalogue.end()) {
            auto findTask = repository->findAbstractTagByName(tagName);
            const std::optional<database::AbstractTag> named = co_await std::move(findTask);
            // A tag of the same name under another type is reused, so no second tag with that name
            // is created.
            if (named) {
                chosenId = named->id;
            } else {
                // The candidate is empty only when the tag has neither a type code nor a custom
                // name, as a custom name adds at least the underscore. A generated id then stands
                // in, so such tags do not share an empty key.
                const database::AbstractTag created{candidateId.isEmpty() ? common::generateUuidV4()
                                                                          : candidateId,
                                                    typeCode,
                                                    tagName,
                                                    QStringLiteral("oura"),
                                                    randomTagColor()};
                auto saveTask = saveAbstractTag->call(created);
                (void)co_await std::move(saveTask);
                // Keeps the in-memory list in step, so the next tag of this type takes the other
                // branch and is not looked up by name again.
                catalogue.push_back(created);
                chosenId = created.id;
            }
        } else {
            // The candidate id names a tag only when one was stored under it; otherwise the
            // assignment points at the tag of the same type.
            const bool candidateExists =
                std::any_of(catalogue.begin(), catalogue.end(), [&](const auto &t) {
                    return t.id == candidateId;
                });
            // With only "tag_generic_Sauna" in the catalogue, a "tag_generic" tag named "Nap" has
            // the candidate "tag_generic_Nap", which is not there, so it is assigned to the Sauna
            // tag, the first one of its type.
            chosenId = candidateExists ? candidateId : sameType->id;
        }

        const QString ouraId = common::jsonTextMember(ouraTag, "id").value_or(QString());
        // Compares with the assignments read before the loop. A stored one is left as it is, even
        // if its Oura tag has changed since. The catalogue step above has already run by then, so
        // it can add a type for a tag that is skipped here.
        const bool isStored = std::any_of(
            stored.begin(), stored.end(), [&](const TypedTag &t) { return t.tag.id == ouraId; });
        if (isStored)
            continue;
        auto assignTask = assignTag->call({assignmentOf(ouraTag, chosenId)});
        const TagResult result = co_await std::move(assignTask);
        if (result.isFailure()) {
            // An empty message is replaced, so the exception carries a text in either case.
            const QString message = result.errorOrNull()->message;
            throw std::runtime_error(
                (message.isEmpty() ? QStringLiteral("Failed to save Oura tag") : message)
                    .toStdString());
        }
    }
}

} // namespace

QCoro::Task<void> syncOuraTagsForRange(common::DateTime start, common::DateTime end)
{
    // Not a coroutine itself: it hands on the task of syncRange. QCoro tasks start running at
    // once, so the registry lookups are done by the time this returns.
    return syncRange(runtime::ServiceRegistry::instance(), start, end);
}

QCoro::Task<void> syncOuraTagsForRange(runtime::ServiceRegistry &registry,
                                       common::DateTime start,
                                       common::DateTime end)
{
    return syncRange(registry, start, end);
}

} // namespace tavrolo::tags
