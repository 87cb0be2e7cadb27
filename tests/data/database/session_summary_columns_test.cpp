/*
 * Checks that the columns listed in sessionSummaryColumns exist in the session, sub-session and
 * lap tables and carry the right row member in each. Compile-time assertions look for the SQL
 * names first. The runtime test then fills a row through the member pointers, turns it into JSON
 * and compares each key and each column description with the shared list.
 */
#include "data/database/session_summary_columns.h"

#include "data/database/row_operations.h"
#include "data/database/training_session_laps_table.h"
#include "data/database/training_session_sessions_table.h"
#include "data/database/training_sessions_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <type_traits>

namespace tavrolo::database {
namespace {

// Folds over the shared columns at compile time, so one SQL name absent from D stops the build
// instead of failing a test run.
template<TableDefinition D>
constexpr bool storesEverySummaryValue()
{
    bool every = true;
    std::apply(
        [&](const auto &...columns) {
            ((every = every && detail::hasColumn<D>(columns.sqlName)), ...);
        },
        sessionSummaryColumns);
    return every;
}

// A summary value added to the shared table reaches each of the three tables.
static_assert(storesEverySummaryValue<TrainingSessions>());
static_assert(storesEverySummaryValue<TrainingSessionSessions>());
static_assert(storesEverySummaryValue<TrainingSessionLaps>());

// A distinct value per summary field, by its position in the table.
template<typename V>
V valueAt(std::size_t index)
{
    // The index makes values differ within a type: position 2 gives "value 2", 2.5 or 3. Two
    // swapped columns of one type therefore show up. Adding 1 keeps integers away from zero, which
    // a default could also produce.
    if constexpr (std::is_same_v<V, QString>)
        return QStringLiteral("value %1").arg(index);
    else if constexpr (std::is_same_v<V, double>)
        return static_cast<double>(index) + 0.5;
    else
        return static_cast<V>(index + 1);
}

template<typename V>
nlohmann::ordered_json jsonOf(const V &value)
{
    if constexpr (std::is_same_v<V, QString>)
        return value.toStdString();
    else
        return value;
}

template<typename Table>
void expectSummaryValuesInTheirColumns()
{
    using Row = typename Table::Row;
    Row row;
    std::size_t index = 0;
    // The comma fold runs left to right, so index++ gives each column its position in the list.
    std::apply(
        [&](const auto &...columns) {
            ((row.*columns.member =
                  valueAt<typename std::remove_cvref_t<decltype(columns)>::ValueType>(index++)),
             ...);
        },
        sessionSummaryColumns);

    const nlohmann::ordered_json json = toJson(row);
    const std::vector<ColumnInfo> infos = Table::columns();
    // Restarting at zero makes the second pass ask for the same values that the first pass stored.
    index = 0;
    std::apply(
        [&](const auto &...columns) {
            (
                [&](const auto &column) {
                    using C = std::remove_cvref_t<decltype(column)>;
                    SCOPED_TRACE(column.sqlName);
                    const auto info = std::find_if(infos.begin(), infos.end(), [&](const auto &i) {
                        return i.sqlName == QLatin1String(column.sqlName);
                    });
                    // ASSERT_NE returns from the inner lambda only, and it keeps the end iterator
                    // from being dereferenced below.
                    ASSERT_NE(info, infos.end());
                    EXPECT_EQ(info->fieldName, QLatin1String(column.fieldName));
                    EXPECT_EQ(info->kind, C::kind);
                    EXPECT_TRUE(info->nullable);
                    EXPECT_EQ(json.at(column.fieldName),
                              jsonOf(valueAt<typename C::ValueType>(index++)));
                }(columns),
                ...);
        },
        sessionSummaryColumns);
}

TEST(SessionSummaryColumns, EachSummaryValueIsStoredInItsColumnOfEachTable)
{
    {
        SCOPED_TRACE("training_sessions");
        expectSummaryValuesInTheirColumns<TrainingSessionsTable>();
    }
    {
        SCOPED_TRACE("training_session_sessions");
        expectSummaryValuesInTheirColumns<TrainingSessionSessionsTable>();
    }
    {
        SCOPED_TRACE("training_session_laps");
        expectSummaryValuesInTheirColumns<TrainingSessionLapsTable>();
    }
}

} // namespace
} // namespace tavrolo::database
