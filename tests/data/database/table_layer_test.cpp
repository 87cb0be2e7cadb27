/*
 * Checks how table declarations turn into SQL text, column lists, validation results, JSON,
 * printable text and hashes, without opening a database. Most tests start from one sample row or
 * from a companion, which holds a subset of the fields, and compare the converted result with
 * literal expectations. Reading goes the other way: hand-built result rows pass through the
 * table's map function, which has to yield the sample row or throw. The exact strings and column
 * positions follow the declaration order of the sample table, so a change to that declaration
 * shows up in several tests at once.
 */
#include "data/database/devices_table.h"
#include "data/database/row_operations.h"
#include "result_rows.h"
#include "sample_table.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace tavrolo::database {
namespace {

using common::DateTime;

// Leaves syncedAt and note unset, which the null-omission, JSON and text tests rely on. Several
// expectations spell out these values, so changing one here means changing those literals too.
SampleEntity sampleRow()
{
    SampleEntity row;
    row.id = QStringLiteral("a");
    row.position = 3;
    row.value = 72.0;
    row.isDefault = true;
    row.recordedAt = DateTime::fromSecondsSinceEpoch(1'700'000'000);
    row.zoneType = ZoneTypeEntity::Pace;
    row.label = QStringLiteral("x");
    return row;
}

TEST(TableLayer, CreateStatementFollowsTheDeclaration)
{
    // The comparison covers the whole statement, so column order, spacing and constraint order all
    // count. The quote inside the label default is doubled, as SQL requires: 'it''s' stands for
    // the text it's.
    EXPECT_EQ(
        SamplesTable::createTableStatement(),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS \"samples\" (\"id\" TEXT NOT NULL, \"position\" INTEGER "
            "NOT NULL, "
            "\"value\" REAL NULL, \"is_default\" INTEGER NOT NULL DEFAULT 0 CHECK (\"is_default\" "
            "IN (0, 1)), "
            "\"recorded_at\" INTEGER NOT NULL, \"synced_at\" INTEGER NULL DEFAULT "
            "(CAST(strftime('%s', "
            "CURRENT_TIMESTAMP) AS INTEGER)), \"zone_type\" INTEGER NOT NULL, \"note\" TEXT NULL "
            "REFERENCES notes (id), \"label\" TEXT NOT NULL DEFAULT 'it''s', PRIMARY KEY (\"id\", "
            "\"position\"), UNIQUE (\"recorded_at\", \"zone_type\"));"));
}

TEST(TableLayer, RequiredOnInsertIsNotNullWithoutDefaultAndNotTheRowId)
{
    // Collects SQL names in declaration order. Of the NOT NULL columns, is_default and label drop
    // out because they have defaults, while value, synced_at and note drop out because they accept
    // null.
    std::vector<QString> required;
    for (const ColumnInfo &column : SamplesTable::columns()) {
        if (column.requiredOnInsert)
            required.push_back(column.sqlName);
    }
    EXPECT_EQ(required,
              (std::vector<QString>{QStringLiteral("id"),
                                    QStringLiteral("position"),
                                    QStringLiteral("recorded_at"),
                                    QStringLiteral("zone_type")}));
    // For devices, id and manufacturer_id are the two columns an insert may leave out; the
    // streamed name tells which column broke the rule.
    for (const ColumnInfo &column : DevicesTable::columns())
        EXPECT_EQ(column.requiredOnInsert,
                  column.sqlName != u"id" && column.sqlName != u"manufacturer_id")
            << column.sqlName.toStdString();
}

TEST(TableLayer, ValidationReportsMissingAndNullColumnsByFieldName)
{
    const QString missing = QString::fromLatin1(missingValueReason);
    const QString null = QString::fromLatin1(nullValueReason);

    // Columns are keyed by SQL name, while failures pair the entity's field name with a reason.
    // That is why recorded_at goes in and recordedAt comes out.
    struct Case
    {
        const char *name;
        ColumnMap columns;
        bool isInserting;
        std::vector<std::pair<QString, QString>> failures;
    };

    // Missing columns matter just for inserts, whereas a null in a checked NOT NULL column is
    // refused on updates as well. The enum column is exempt from both checks, so the complete
    // insert passes without zone_type and leaves that refusal to the database.
    const std::vector<Case> cases{
        {"empty insert: every required column but the enum",
         {},
         true,
         {{QStringLiteral("id"), missing},
          {QStringLiteral("position"), missing},
          {QStringLiteral("recordedAt"), missing}}},
        {"empty update passes", {}, false, {}},
        {"null in a NOT NULL column, on update too",
         {{QStringLiteral("position"), SqlValue{}}},
         false,
         {{QStringLiteral("position"), null}}},
        {"null in a nullable or defaulted-nullable column passes",
         {{QStringLiteral("value"), SqlValue{}}, {QStringLiteral("synced_at"), SqlValue{}}},
         false,
         {}},
        {"null in the enum column is not checked",
         {{QStringLiteral("zone_type"), SqlValue{}}},
         false,
         {}},
        {"complete insert",
         {{QStringLiteral("id"), QStringLiteral("a")},
          {QStringLiteral("position"), std::int64_t{1}},
          {QStringLiteral("recorded_at"), std::int64_t{5}}},
         true,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SamplesTable::validateColumns(c.columns, c.isInserting).failures, c.failures);
    }
}

TEST(TableLayer, RefusalMessageListsOneLinePerFailure)
{
    // Both position and zone_type are left out, yet one failure is expected, because a missing
    // enum is not reported. The ASSERT guards the message check below, which is written for
    // exactly one line.
    SamplesCompanion companion;
    companion.set(&SampleEntity::id, QStringLiteral("a"))
        .set(&SampleEntity::recordedAt, DateTime::fromSecondsSinceEpoch(0));
    const VerificationContext context = SamplesTable::validateIntegrity(companion, true);
    ASSERT_EQ(context.failures.size(), 1u);
    try {
        // FAIL is reached if nothing is thrown; it ends the test there, so a silent acceptance
        // cannot pass.
        throwIfInvalid(context, toString(companion));
        FAIL() << "not refused";
    } catch (const InvalidDataException &error) {
        // The companion's own text is built by the same toString call as the message, so this pins
        // the wording around it, including the space before the first line break and the break
        // after the last entry.
        EXPECT_EQ(
            error.message(),
            QStringLiteral("Sorry, ") + toString(companion)
                + QStringLiteral(" cannot be used for that because: \n• position: This value was "
                                 "required, but isn't present\n"));
        EXPECT_TRUE(error.toString().startsWith(QStringLiteral("InvalidDataException: Sorry, ")));
    }
}

TEST(TableLayer, RowColumnsLeaveOutNullsOnlyWhenAsked)
{
    // With omission on, synced_at and note vanish and later columns move up, leaving seven of
    // nine. Indexes into this list therefore differ from those into the full list.
    const SampleEntity row = sampleRow();
    const ColumnMap omitted = toColumns(row, true);
    QStringList names;
    for (const auto &[name, value] : omitted)
        names << name;
    EXPECT_EQ(names.join(u','),
              QStringLiteral("id,position,value,is_default,recorded_at,zone_type,label"));
    // The bool is stored as integer 1, the date-time as epoch seconds and the enum as its index,
    // here 2 for Pace.
    EXPECT_EQ(omitted[3].second, SqlValue{std::int64_t{1}});
    EXPECT_EQ(omitted[4].second, SqlValue{std::int64_t{1'700'000'000}});
    EXPECT_EQ(omitted[5].second, SqlValue{std::int64_t{2}});
    const ColumnMap full = toColumns(row, false);
    ASSERT_EQ(full.size(), 9u);
    // Nothing is dropped here, so synced_at keeps its declared place at index 5, where the
    // shortened list had zone_type.
    EXPECT_TRUE(isNull(full[5].second));
    EXPECT_EQ(full[5].first, QStringLiteral("synced_at"));
}

TEST(TableLayer, CompanionWritesPresentValuesOnlyAndPresentNullAsNull)
{
    SamplesCompanion companion;
    // The note is set first but comes out second: columns follow the declaration, not the order of
    // the set calls. A field set to null counts as present and is written as null.
    companion.set(&SampleEntity::note, std::nullopt).set(&SampleEntity::position, 4);
    const ColumnMap columns = toColumns(companion);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0],
              (std::pair<QString, SqlValue>{QStringLiteral("position"), std::int64_t{4}}));
    EXPECT_EQ(columns[1].first, QStringLiteral("note"));
    EXPECT_TRUE(isNull(columns[1].second));
    EXPECT_TRUE(companion.get(&SampleEntity::note).isPresent());
    EXPECT_FALSE(companion.get(&SampleEntity::label).isPresent());
    // Unsetting makes the field absent again, so it leaves the column list instead of being
    // written as null.
    companion.unset(&SampleEntity::note);
    EXPECT_EQ(toColumns(companion).size(), 1u);
}

TEST(TableLayer, DateTimesAreStoredAsWholeSecondsTruncatedTowardZero)
{
    struct Case
    {
        std::int64_t micros;
        std::int64_t seconds;
    };

    // The negative cases tell truncation from rounding down: -1.5 s gives -1, not -2, and
    // -0.999999 s gives 0, not -1.
    for (const Case &c :
         {Case{1'234'567, 1}, Case{-1'500'000, -1}, Case{-999'999, 0}, Case{2'000'000, 2}}) {
        SCOPED_TRACE(c.micros);
        EXPECT_EQ(toUnixSeconds(DateTime::fromMicrosecondsSinceEpoch(c.micros)), c.seconds);
    }
}

TEST(TableLayer, MapReadsByNameWithOptionalPrefix)
{
    // The names are in reverse declaration order, so reading by position would fail. The nullable
    // synced_at and note are missing altogether and have to read as null.
    const QStringList names{QStringLiteral("label"),
                            QStringLiteral("zone_type"),
                            QStringLiteral("recorded_at"),
                            QStringLiteral("is_default"),
                            QStringLiteral("value"),
                            QStringLiteral("position"),
                            QStringLiteral("id")};
    const std::vector<SqlValue> values{QStringLiteral("x"),
                                       std::int64_t{2},
                                       std::int64_t{1'700'000'000},
                                       std::int64_t{2},
                                       std::int64_t{72},
                                       3.9,
                                       QStringLiteral("a")};
    const SampleEntity bare = SamplesTable::map(resultRow(names, values));
    EXPECT_EQ(bare, sampleRow()); // 3.9 truncates to 3, 2 reads as true, integer 72 as 72.0
    // Stored seconds carry no time zone, and map hands them back as a local date-time.
    EXPECT_FALSE(bare.recordedAt.isUtc());
    EXPECT_FALSE(bare.note.has_value());

    QStringList prefixed;
    // A prefix is joined to the column name with a dot, so label is looked up as t.label.
    for (const QString &name : names)
        prefixed << QStringLiteral("t.") + name;
    EXPECT_EQ(SamplesTable::map(resultRow(prefixed, values), QStringLiteral("t")), sampleRow());
    // When a prefix is given, bare names are not used as a fallback: t.id is not found and the row
    // is refused.
    EXPECT_THROW((void)SamplesTable::map(resultRow(names, values), QStringLiteral("t")),
                 DatabaseException);
}

TEST(TableLayer, MapRefusesBadStoredValues)
{
    const QStringList names{QStringLiteral("id"),
                            QStringLiteral("position"),
                            QStringLiteral("recorded_at"),
                            QStringLiteral("zone_type"),
                            QStringLiteral("label"),
                            QStringLiteral("is_default"),
                            QStringLiteral("value")};

    // The index points into the names list above, so reordering that list changes which column a
    // case spoils.
    struct Case
    {
        const char *name;
        std::size_t index;
        SqlValue value;
    };

    // The enum has indexes 0 to 3, so 4 and -1 fall just outside either end. The date-time case
    // fits in 64 bits as seconds but not as microseconds: 9.3e15 times 1,000,000 is 9.3e21, beyond
    // the limit of about 9.2e18.
    const std::vector<Case> cases{
        {"null in NOT NULL", 1, SqlValue{}},
        {"text that is no integer", 1, QStringLiteral("12abc")},
        {"enum index past the end", 3, std::int64_t{4}},
        {"negative enum index", 3, std::int64_t{-1}},
        {"date-time beyond microseconds", 2, std::int64_t{9'300'000'000'000'000}},
        {"real too large for an integer", 1, 1e300},
        {"text in a real column", 6, QStringLiteral("1.5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so just one cell is bad at a time and the exception can be put
        // down to that cell.
        std::vector<SqlValue> values{QStringLiteral("a"),
                                     std::int64_t{1},
                                     std::int64_t{0},
                                     std::int64_t{0},
                                     QStringLiteral("x"),
                                     std::int64_t{0},
                                     1.0};
        values[c.index] = c.value;
        EXPECT_THROW((void)SamplesTable::map(resultRow(names, values)), DatabaseException);
    }
    // The accepted counterparts: integer text may have spaces around it, so " 12 " reads as 12
    // although "12abc" is refused. Index 3 is the last enum value, and a null is fine in the
    // nullable value column.
    std::vector<SqlValue> parsed{QStringLiteral("a"),
                                 QStringLiteral(" 12 "),
                                 std::int64_t{0},
                                 std::int64_t{3},
                                 QStringLiteral("x"),
                                 std::int64_t{0},
                                 SqlValue{}};
    const SampleEntity row = SamplesTable::map(resultRow(names, parsed));
    EXPECT_EQ(row.position, 12);
    EXPECT_EQ(row.zoneType, ZoneTypeEntity::Cadence);
}

TEST(TableLayer, JsonUsesFieldNamesMillisecondsAndEnumIndexes)
{
    // JSON keeps milliseconds, so 1500 survives where database storage would cut it to 1 second.
    // The value field appears under the key sampleValue, and the null note is written out rather
    // than skipped.
    SampleEntity row = sampleRow();
    row.syncedAt = DateTime::fromMillisecondsSinceEpoch(1500);
    EXPECT_EQ(
        toJson(row).dump(),
        R"({"id":"a","position":3,"sampleValue":72.0,"isDefault":true,"recordedAt":1700000000000,)"
        R"("syncedAt":1500,"zoneType":2,"note":null,"label":"x"})");
}

TEST(TableLayer, ToStringListsEveryFieldAndCompanionValues)
{
    SampleEntity row = sampleRow();
    // A UTC date-time keeps the expected text independent of the machine's time zone; the trailing
    // Z marks it.
    row.recordedAt = DateTime::utc(2024, 1, 2, 3, 4, 5);
    EXPECT_EQ(toString(row),
              QStringLiteral(
                  "SampleEntity(id: a, position: 3, value: 72.0, isDefault: true, recordedAt: "
                  "2024-01-02 03:04:05.000Z, syncedAt: null, zoneType: ZoneTypeEntity.pace, note: "
                  "null, label: x)"));
    // A field set to null prints as Value(null) and an untouched one as Value.absent(), so the two
    // states stay apart in messages. The samples companion also lists a rowid; the devices
    // companion does not.
    SamplesCompanion companion;
    companion.set(&SampleEntity::note, std::nullopt).set(&SampleEntity::id, QStringLiteral("b"));
    EXPECT_EQ(
        toString(companion),
        QStringLiteral(
            "SamplesCompanion(id: Value(b), position: Value.absent(), value: Value.absent(), "
            "isDefault: Value.absent(), recordedAt: Value.absent(), syncedAt: Value.absent(), "
            "zoneType: Value.absent(), note: Value(null), label: Value.absent(), rowid: "
            "Value.absent())"));
    EXPECT_FALSE(toString(Companion<Devices>()).contains(QStringLiteral("rowid")));
}

TEST(TableLayer, EqualityComparesDateTimesAsInstantsAndHashesAgree)
{
    // The two rows differ just in whether the date-time is local or UTC. As they compare equal,
    // their hashes must match too, or an unordered set could keep both.
    const SampleEntity local = sampleRow();
    SampleEntity utc = local;
    utc.recordedAt = local.recordedAt.toUtc();
    EXPECT_EQ(local, utc);
    EXPECT_EQ(rowHash(local), rowHash(utc));
    SampleEntity other = local;
    other.note = QStringLiteral("n");
    EXPECT_NE(local, other);
    // Doubles compare by the floating-point rule, so a row holding NaN is unequal even to itself.
    SampleEntity nan = local;
    nan.value = std::nan("");
    EXPECT_NE(nan, nan);
    // Three rows go in and two remain: local and utc collapse into one entry, while the row with a
    // note stays separate.
    const std::unordered_set<SampleEntity, RowHasher> set{local, utc, other};
    EXPECT_EQ(set.size(), 2u);
}

TEST(TableLayer, AliasKeepsTheTableNameAndDiffersFromThePlainObject)
{
    // An alias changes the name used in queries but not the table behind it. Equality takes the
    // alias into account, so the two objects differ although both stand for samples.
    const SamplesTable plain;
    const SamplesTable excluded = plain.createAlias(QStringLiteral("excluded"));
    EXPECT_EQ(excluded.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded.actualTableName(), QStringLiteral("samples"));
    EXPECT_EQ(plain.aliasedName(), QStringLiteral("samples"));
    EXPECT_NE(plain, excluded);
    EXPECT_EQ(SamplesTable::primaryKey(),
              (std::vector<QString>{QStringLiteral("id"), QStringLiteral("position")}));
    EXPECT_EQ(SamplesTable::uniqueKeys().size(), 1u);
}

} // namespace
} // namespace tavrolo::database
