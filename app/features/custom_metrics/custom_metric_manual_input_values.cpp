/*
 * Stores, reads and deletes the values that users enter by hand, and converts them between three
 * shapes: the database row, the model, and the JSON map or query row made from the model. The free
 * functions are coroutines over a shared database handle; reads turn rows into models through
 * fromEntity, writes build rows under fresh ids. Values stay text all the way and become numbers
 * only in toMapDomainPrefixed. Metric names are passed to the database as given, so callers must
 * use the same form for saving and for reading. Database failures are not caught here and reach
 * whoever awaits the task.
 */
#include "features/custom_metrics/custom_metric_manual_input_values.h"

#include "common/uuid.h"
#include "data/database/custom_metric_manual_input_values_table.h"
#include "data/database/tavrolo_database.h"

#include <QHash>

namespace tavrolo::custom_metrics {

namespace {

using database::CustomMetricManualInputValue;
using Json = nlohmann::ordered_json;

// Keeps the order of the rows, one model for each row.
std::vector<CustomMetricManualInputValueModel>
modelsOf(const std::vector<CustomMetricManualInputValue> &rows)
{
    std::vector<CustomMetricManualInputValueModel> models;
    models.reserve(rows.size());
    for (const auto &row : rows)
        models.push_back(CustomMetricManualInputValueModel::fromEntity(row));
    return models;
}

std::vector<QString> namesOf(const QStringList &names)
{
    return {names.begin(), names.end()};
}

} // namespace

CustomMetricManualInputValueModel::CustomMetricManualInputValueModel(
    QString id,
    common::DateTime datetime,
    QString metricName,
    QString type,
    QString value,
    std::optional<QString> trainingSessionId)
    : id(std::move(id))
    , datetime(datetime)
    , metricName(std::move(metricName))
    , type(std::move(type))
    , value(std::move(value))
    , trainingSessionId(std::move(trainingSessionId))
{}

CustomMetricManualInputValueModel
CustomMetricManualInputValueModel::fromEntity(const CustomMetricManualInputValue &row)
{
    return {row.id, row.datetime, row.metricName, row.type, row.value, row.trainingSessionId};
}

// An ordered_json keeps the order of insertion, so the lines below also fix the order of the keys
// in toJson.
Json CustomMetricManualInputValueModel::toMap() const
{
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["datetime"] = datetime.millisecondsSinceEpoch();
    map["metricName"] = metricName.toStdString();
    map["type"] = type.toStdString();
    map["value"] = value.toStdString();
    // The key is there even without a training session, with null as its value.
    map["trainingSessionId"] = trainingSessionId ? Json(trainingSessionId->toStdString()) : Json();
    // The "custom." prefix keeps this key apart from the fixed ones above. A name without it, such
    // as "type", would replace that entry, because this assignment comes last.
    map[metricName.toStdString()] = value.toStdString();
    return map;
}

QString CustomMetricManualInputValueModel::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// Builds the row that queries read, with the value under three keys: for the metric "custom.mood"
// these are "tavrolo.value", "tavrolo.custom.mood" and "custom.mood". All three hold the same
// shown value, so a query gets the same type whichever key it uses.
metric_query::Row CustomMetricManualInputValueModel::toMapDomainPrefixed() const
{
    // The entry form takes only numbers for "number" metrics; a text that still does not read
    // as one stays a text rather than become 0.
    metric_query::Value shown = value;
    if (type == u"number") {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            shown = number;
    }
    metric_query::Row row;
    // Five fields appended and four set below; adjust the count when adding a field.
    row.reserve(9);
    row.append(QStringLiteral("domainType"), QStringLiteral("custom"));
    row.append(QStringLiteral("date"), datetime);
    row.append(QStringLiteral("tavrolo.datetime"), datetime.millisecondsSinceEpoch());
    row.append(QStringLiteral("tavrolo.metricName"), metricName);
    row.append(QStringLiteral("tavrolo.type"), type);
    row.set(QStringLiteral("tavrolo.value"), shown);
    row.set(QStringLiteral("tavrolo.trainingSessionId"),
            trainingSessionId ? metric_query::Value(*trainingSessionId) : metric_query::Value());
    row.set(QStringLiteral("tavrolo.") + metricName, shown);
    row.set(metricName, shown);
    return row;
}

// An absent training session is written as null, without quotes, as are the other fields.
QString CustomMetricManualInputValueModel::toString() const
{
    return QStringLiteral("CustomMetricManualInputValue(id: ") + id + QStringLiteral(", datetime: ")
           + datetime.toString() + QStringLiteral(", metricName: ") + metricName
           + QStringLiteral(", type: ") + type + QStringLiteral(", value: ") + value
           + QStringLiteral(", trainingSessionId: ")
           + trainingSessionId.value_or(QStringLiteral("null")) + QStringLiteral(")");
}

// Dates are compared as moments, so the same instant given in two time zones counts as equal. The
// value is compared as text: "7" and "7.0" differ.
bool CustomMetricManualInputValueModel::operator==(
    const CustomMetricManualInputValueModel &other) const
{
    return id == other.id && datetime.isAtSameMomentAs(other.datetime)
           && metricName == other.metricName && type == other.type && value == other.value
           && trainingSessionId == other.trainingSessionId;
}

// Must agree with operator==: equal models need equal hashes. That is why the date goes in as
// milliseconds since the epoch, which are the same for the same moment, and why a field added to
// one function belongs in the other. Hashing has_value as well tells an absent session from an
// empty id.
std::size_t qHash(const CustomMetricManualInputValueModel &model, std::size_t seed)
{
    return qHashMulti(seed,
                      model.id,
                      model.datetime.millisecondsSinceEpoch(),
                      model.metricName,
                      model.type,
                      model.value,
                      model.trainingSessionId.value_or(QString()),
                      model.trainingSessionId.has_value());
}

// The parameters are taken by value because a coroutine can outlive the caller's arguments: its
// frame keeps its own copies, and with them the database, while it is suspended.
QCoro::Task<std::vector<CustomMetricManualInputValueModel>>
getCustomMetricManualInputValuesForRange(std::shared_ptr<database::TavroloDatabase> database,
                                         common::DateTime start,
                                         common::DateTime end,
                                         QStringList metricNames)
{
    // Without names nothing can match, so the database is not asked.
    if (metricNames.isEmpty())
        co_return {};
    // The three conditions must hold together. A start later than the end is not an error; it
    // simply matches no row.
    database::Query query{
        .where = database::allOf(
            {database::isIn(&CustomMetricManualInputValue::metricName, namesOf(metricNames)),
             database::greaterOrEqual(&CustomMetricManualInputValue::datetime, start),
             database::lessOrEqual(&CustomMetricManualInputValue::datetime, end)})};
    auto task = database->select(database::CustomMetricManualInputValuesTable{}, std::move(query));
    co_return modelsOf(co_await std::move(task));
}

// The same query without the limits on the date, and with the same early return for an empty list.
QCoro::Task<std::vector<CustomMetricManualInputValueModel>>
getCustomMetricManualInputValues(std::shared_ptr<database::TavroloDatabase> database,
                                 QStringList metricNames)
{
    if (metricNames.isEmpty())
        co_return {};
    database::Query query{
        .where = database::isIn(&CustomMetricManualInputValue::metricName, namesOf(metricNames))};
    auto task = database->select(database::CustomMetricManualInputValuesTable{}, std::move(query));
    co_return modelsOf(co_await std::move(task));
}

QCoro::Task<QString>
saveCustomMetricManualInputValue(std::shared_ptr<database::TavroloDatabase> database,
                                 common::DateTime datetime,
                                 QString metricName,
                                 QString type,
                                 QString value,
                                 std::optional<QString> trainingSessionId)
{
    CustomMetricManualInputValue row{.id = common::generateUuidV4(),
                                     .datetime = datetime,
                                     .metricName = std::move(metricName),
                                     .type = std::move(type),
                                     .value = std::move(value),
                                     .trainingSessionId = std::move(trainingSessionId)};
    // Copied before the row is moved into the insert, since row.id must not be read after that.
    // The id is returned only once the insert has finished; if it fails, the caller gets the
    // exception and no id.
    const QString id = row.id;
    auto task = database->insert(std::move(row));
    co_await std::move(task);
    co_return id;
}

namespace {
// The work of one transaction as a function object. It owns its rows, so running it does not
// depend on the list the caller passed in. An insert that throws ends the loop, and the exception
// leaves through the call operator.
struct InsertAll
{
    std::vector<CustomMetricManualInputValue> rows;

    void operator()(database::Session &session) const
    {
        for (const CustomMetricManualInputValue &row : rows)
            session.insert(row);
    }
};
} // namespace

QCoro::Task<QStringList>
saveCustomMetricManualInputValues(std::shared_ptr<database::TavroloDatabase> database,
                                  std::vector<NewManualInputValue> values)
{
    InsertAll write;
    QStringList ids;
    write.rows.reserve(values.size());
    // The texts are moved out of the given values, which are not used again. One id is added for
    // each row in the same pass, so ids[i] belongs to values[i]. The ids are copied now because
    // the rows go away with the move into the transaction.
    for (NewManualInputValue &value : values) {
        write.rows.push_back({.id = common::generateUuidV4(),
                              .datetime = value.datetime,
                              .metricName = std::move(value.metricName),
                              .type = std::move(value.type),
                              .value = std::move(value.value),
                              .trainingSessionId = std::move(value.trainingSessionId)});
        ids << write.rows.back().id;
    }
    // An empty list gives an empty result without opening a transaction.
    if (write.rows.empty())
        co_return ids;
    auto task = database->transaction(std::move(write));
    co_await std::move(task);
    co_return ids;
}

// Selects by id alone; the metric's name and date play no part. The task ends after the database
// has answered, so a read started after awaiting it comes after the deletion.
QCoro::Task<void>
deleteCustomMetricManualInputValue(std::shared_ptr<database::TavroloDatabase> database, QString id)
{
    auto task = database->deleteWhere(database::CustomMetricManualInputValuesTable{},
                                      database::equals(&CustomMetricManualInputValue::id, id));
    co_await std::move(task);
}

} // namespace tavrolo::custom_metrics
