/*
 * Runs the record walker over whole FIT fixtures and checks what comes back: CRCs, field values,
 * error kinds, re-encoded bytes and agreement with CSV exports. The tests read a file into memory
 * and hand it to walkChain, which returns one WalkedFile per file of the chain and stops after the
 * first invalid one, so only the last entry can be invalid. Tests that look at single records
 * therefore first assert that the list is not empty, and in most cases that its first file is
 * valid. Every walk builds its own layouts and developer field registry, so nothing carries over
 * from one fixture to the next.
 */
#include "fit_record_walker.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"
#include "support/log_capture.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <set>

namespace tavrolo::fit {
namespace {

using tavrolo::testing::readFileByteVector;
using testing::walkChain;
using testing::WalkedFile;

Bytes fixture(const char *relative)
{
    return readFileByteVector(tavrolo::testing::fixturePath(QString::fromUtf8(relative)));
}

QStringList allFitFixtures()
{
    return tavrolo::testing::filesUnder(tavrolo::testing::fixturePath(QString()), {"*.fit"});
}

TEST(FixtureRecords, EveryUndamagedFileWalksWithVerifiedCrcs)
{
    TAVROLO_REQUIRE_CORPUS();
    const QStringList paths = allFitFixtures();
    // With few or no files found, the loop below would pass while checking next to nothing.
    ASSERT_GE(paths.size(), 40);
    for (const auto &path : paths) {
        const QString name = QFileInfo(path).fileName();
        // The match is on the bare file name, so a file of the same name in another directory is
        // left out too.
        if (testing::damagedRecordings.contains(name)) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const auto files = walkChain(readFileByteVector(path));
        // walkChain gives an empty list for an empty buffer, and the loop below would then pass
        // without a check.
        ASSERT_FALSE(files.empty());
        for (const auto &file : files) {
            // The streamed text is evaluated only when the expectation fails, which is when error
            // holds a value, so the optional is not dereferenced while empty.
            EXPECT_FALSE(file.error) << file.error->toString();
            // Both CRCs stay 0 when a walk ends in an error, so this equality alone would also
            // hold for a failed file. It needs the error check above.
            EXPECT_EQ(file.calculatedCrc, file.storedCrc);
            EXPECT_FALSE(file.records.empty());
        }
    }
}

using NumberedValues = std::vector<std::pair<int, FieldValue>>;

// Bit for bit: a NaN read twice is the same value.
bool sameValues(const NumberedValues &a, const NumberedValues &b)
{
    // The form with both end iterators also compares lengths, so a missing or extra value counts
    // as a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        // Comparing bits also tells 0.0 from -0.0, which == would treat as equal. Pairs that are
        // not both doubles go through the plain comparison below.
        if (std::holds_alternative<double>(x.second) && std::holds_alternative<double>(y.second)) {
            return x.first == y.first
                   && std::bit_cast<std::uint64_t>(std::get<double>(x.second))
                          == std::bit_cast<std::uint64_t>(std::get<double>(y.second));
        }
        return x == y;
    });
}

// Reads each data message twice, field by field and through forEachPresentValue, and expects the
// same numbers and values in the same order. Damaged fixtures take part as well, because the
// walker keeps the records it decoded before a failure.
TEST(FixtureRecords, PresentValuesMatchEveryFieldRead)
{
    TAVROLO_REQUIRE_CORPUS();
    std::size_t compared = 0;
    // Both lists live outside the loops and are cleared per record, so their storage is reused
    // over the whole corpus.
    NumberedValues expected;
    NumberedValues present;
    for (const auto &path : allFitFixtures()) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        for (const auto &file : walkChain(readFileByteVector(path))) {
            for (const auto &record : file.records) {
                if (record.isDefinition()) {
                    continue;
                }
                const DataMessage &message = record.data();
                expected.clear();
                for (std::size_t i = 0; i < message.fieldCount(); ++i) {
                    const Field field = message.fieldAt(i);
                    // A size of zero marks an absent field, which forEachPresentValue is expected
                    // to pass over.
                    if (field.size() != 0) {
                        expected.emplace_back(field.id(), field.getValue());
                    }
                }
                present.clear();
                message.forEachPresentValue(
                    [&present](const FieldDescription &description, FieldValue value) {
                        present.emplace_back(description.number, std::move(value));
                    });
                ASSERT_TRUE(sameValues(present, expected)) << message.name();
                compared += present.size();
            }
        }
    }
    // Guards against a pass in which hardly any values were there to compare.
    EXPECT_GT(compared, 100000u);
}

TEST(FixtureRecords, DamagedFilesEndInTypedErrors)
{
    struct Case
    {
        const char *path = nullptr;
        std::size_t validFiles = 0;
        std::optional<FitErrorKind> errorKind;
    };

    // validFiles: the leading files of the chain that check out; then either an error of the
    // kind given or a file whose CRC does not match.
    const Case cases[] = {
        {"python-fitparse/activity-filecrc.fit", 0, std::nullopt},
        {"python-fitparse/activity-activity-filecrc.fit", 1, std::nullopt},
        {"python-fitparse/activity-settings-corruptheader.fit", 1, std::nullopt},
        {"python-fitparse/activity-settings-nodata.fit", 1, FitErrorKind::Range},
        {"python-fitparse/activity-unexpected-eof.fit", 0, FitErrorKind::Range},
        {"python-fitparse/nick.fit", 0, FitErrorKind::Range},
        {"python-fitparse/strava-android-app-201.10-b1218918.fit",
         0,
         FitErrorKind::InvalidArgument},
    };
    for (const auto &c : cases)
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(c.path));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto files = walkChain(fixture(c.path));
        // The walk keeps the file it stopped at, so a chain with validFiles of 1 gives two
        // entries: the valid one and the damaged one.
        ASSERT_EQ(files.size(), c.validFiles + 1);
        for (std::size_t i = 0; i < c.validFiles; ++i) {
            EXPECT_TRUE(files[i].isValid());
        }
        const WalkedFile &last = files.back();
        if (c.errorKind) {
            ASSERT_TRUE(last.error.has_value());
            EXPECT_EQ(last.error->kind, *c.errorKind);
        } else {
            // Without an error kind the walk must reach the stored CRC, and only the comparison of
            // the two CRCs shows the damage.
            EXPECT_FALSE(last.error) << last.error->toString();
            EXPECT_NE(last.calculatedCrc, last.storedCrc);
        }
    }
}

TEST(FixtureRecords, CorruptSecondHeaderIsLoggedOnce)
{
    TAVROLO_REQUIRE_FIXTURE("python-fitparse/activity-settings-corruptheader.fit");
    // The capture has to exist before the walk starts, since the warning is logged while the
    // second header is being parsed.
    tavrolo::testing::LogCapture log;
    walkChain(fixture("python-fitparse/activity-settings-corruptheader.fit"));
    // Comparing the whole list catches a repeated warning as well as a missing one. The bad header
    // gives a warning and not an error, which is why the damaged-file table lists this fixture
    // without an error kind.
    EXPECT_EQ(log.messages(logging::LogLevel::Warning), QStringList{".FIT not in header"});
}

TEST(FixtureRecords, CompressedTimestampHeadersKeepTheirOffsets)
{
    struct Case
    {
        const char *path;
        std::size_t compressed;
    };

    for (const Case &c : {Case{"python-fitparse/antfs-dump.63.fit", 686},
                          Case{"python-fitparse/compressed-speed-distance.fit", 755}}) {
        SCOPED_TRACE(c.path);
        const auto files = walkChain(fixture(c.path));
        ASSERT_EQ(files.size(), 1u);
        ASSERT_TRUE(files[0].isValid());
        std::size_t compressed = 0;
        std::set<int> offsets;
        for (const auto &record : files[0].records) {
            if (!record.header.isTimeCompressed) {
                continue;
            }
            ++compressed;
            EXPECT_FALSE(record.isDefinition());
            // A compressed timestamp header has only two bits for the local id, so 3 is the
            // highest value it can hold.
            EXPECT_LE(record.header.localId, 3);
            offsets.insert(record.header.timeOffsetSeconds);
        }
        EXPECT_EQ(compressed, c.compressed);
        // Many distinct offsets show that the value is read from each header and is not a
        // constant.
        EXPECT_GT(offsets.size(), 10u);
    }
}

TEST(FixtureRecords, ZeroFieldDefinitionIsAnEmptyLayout)
{
    const auto files = walkChain(fixture("python-fitparse/antfs-dump.63.fit"));
    ASSERT_FALSE(files.empty());
    const auto empty =
        std::find_if(files[0].records.begin(), files[0].records.end(), [](const auto &record) {
            return record.isDefinition() && record.definition().fieldDefinitions().empty();
        });
    // The iterator is dereferenced below, so the test must end here when no such definition is
    // found.
    ASSERT_NE(empty, files[0].records.end());
    // The five bytes are the reserved byte, the architecture, the two-byte global number and the
    // field count. With a data size of 0, a data record of this layout is its header byte alone.
    EXPECT_EQ(empty->definition().size(), 5u);
    EXPECT_EQ(empty->definition().definedDataSize(), 0u);
}

TEST(FixtureRecords, BigEndianDefinitionsRoundTrip)
{
    for (const char *path : {"python-fitparse/Activity.fit",
                             "python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit",
                             "muktihari-fit/triathlon_summary_first.fit"}) {
        SCOPED_TRACE(path);
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(path));
        const Bytes bytes = fixture(path);
        const auto files = walkChain(bytes);
        ASSERT_FALSE(files.empty());
        ASSERT_TRUE(files[0].isValid());
        std::size_t bigEndian = 0;
        // Follows the walker's own position: it points at the header byte of the current record,
        // starting right after the file header.
        std::size_t position = files[0].header->size();
        for (const auto &record : files[0].records) {
            if (record.isDefinition()) {
                const auto &definition = record.definition();
                bigEndian += definition.endian() == Endian::Big ? 1 : 0;
                const Bytes written = definition.toBytes();
                // The definition's bytes begin one past the record header, hence the + 1.
                EXPECT_TRUE(std::equal(written.begin(),
                                       written.end(),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(position) + 1));
                // Both branches must advance by the length the walker used, or every later
                // comparison would look at the wrong bytes. A definition without fields moves the
                // position by 1 + 5 = 6.
                position += 1 + definition.size();
            } else {
                position += 1 + record.data().definitionMessage()->definedDataSize();
            }
        }
        // Shows that the fixture really holds big-endian definitions; otherwise the round trip
        // would cover little-endian ones only.
        EXPECT_GT(bigEndian, 0u);
    }
}

TEST(FixtureRecords, DeveloperFieldsTakeTheirDescriptions)
{
    const auto files = walkChain(fixture("python-fitparse/developer-types-sample.fit"));
    ASSERT_FALSE(files.empty());
    ASSERT_TRUE(files[0].isValid());
    std::set<std::string> names;
    std::size_t messagesWithDeveloperFields = 0;
    for (const auto &record : files[0].records) {
        if (record.isDefinition()) {
            continue;
        }
        const auto &message = record.data();
        if (message.developerFieldCount() == 0) {
            continue;
        }
        ++messagesWithDeveloperFields;
        for (const auto &field : message.developerFields()) {
            names.insert(field.name());
            EXPECT_GT(field.size(), 0u);
            // Only exercises the single-value read; the result is not compared with anything.
            static_cast<void>(field.getValue());
            EXPECT_EQ(field.getValues().size(), field.length());
        }
    }
    EXPECT_GT(messagesWithDeveloperFields, 100u);
    EXPECT_GT(names.size(), 3u);
    EXPECT_EQ(names.count(""), 0u);

    const auto elemnt =
        walkChain(fixture("python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit"));
    ASSERT_FALSE(elemnt.empty());
    // Counts definition records by the flag in their record header, not the data messages that use
    // them.
    const auto withDeveloperFields =
        std::count_if(elemnt[0].records.begin(), elemnt[0].records.end(), [](const auto &record) {
            return record.isDefinition() && record.header.hasDeveloperFields;
        });
    EXPECT_EQ(withDeveloperFields, 125);
}

TEST(FixtureRecords, DecodedRecordsWriteBackTheirOwnBytes)
{
    for (const char *path : {"python-fitparse/Activity.fit",
                             "muktihari-fit/activity_multisport.fit",
                             "python-fitparse/developer-types-sample.fit",
                             "python-fitparse/antfs-dump.63.fit"}) {
        SCOPED_TRACE(path);
        TAVROLO_REQUIRE_FIXTURE(QString::fromUtf8(path));
        const Bytes bytes = fixture(path);
        const auto files = walkChain(bytes);
        ASSERT_FALSE(files.empty());
        ASSERT_TRUE(files[0].isValid());
        // Rebuilds the file from its decoded parts, in file order and without the trailing CRC.
        Bytes written = files[0].header->toBytes();
        for (const auto &record : files[0].records) {
            // The header byte is kept apart from the record's content, so it has to be written
            // first.
            written.push_back(record.header.toByte());
            if (record.isDefinition()) {
                const Bytes content = record.definition().toBytes();
                written.insert(written.end(), content.begin(), content.end());
            } else {
                const auto content = record.data().toBytes();
                ASSERT_TRUE(content.isSuccess()) << content.error().toString();
                written.insert(written.end(), content->begin(), content->end());
            }
        }
        // The 2 is the stored CRC at the end. This check must come before the byte comparison,
        // which takes its length from the written bytes alone.
        ASSERT_EQ(written.size() + 2, bytes.size());
        EXPECT_TRUE(std::equal(written.begin(), written.end(), bytes.begin()));
        // The walker seeds the CRC of the records with that of the header; one pass over both
        // together must give the same number.
        EXPECT_EQ(crc16(written), files[0].storedCrc);
    }
}

// A row of a FitCSVTool export: kind, local number, message and (name, value, units) triples.
std::vector<std::string> splitCsvLine(const std::string &line)
{
    // Starts with one open cell, so even an empty line gives one cell, and a trailing comma leaves
    // an empty last one.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char c : line) {
        // Quotes switch the state and are dropped, so "a,b",c gives the two cells a,b and c.
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // A carriage return is dropped below, because getline cuts at the line feed only and
            // would leave it in the last cell.
            cells.emplace_back();
        } else if (c != '\r') {
            cells.back() += c;
        }
    }
    return cells;
}

std::vector<std::vector<std::string>> goldenRows(const char *relative)
{
    std::ifstream in(tavrolo::testing::fixturePath(QString::fromUtf8(relative)).toStdString());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        auto cells = splitCsvLine(line);
        // Drops column titles and other lines. Three cells are the least a caller needs to read
        // kind, local number and message name.
        if (cells.size() >= 3 && (cells[0] == "Definition" || cells[0] == "Data")) {
            rows.push_back(std::move(cells));
        }
    }
    return rows;
}

TEST(FixtureRecords, RecordSequenceAndFileIdMatchTheGoldenExports)
{
    for (const char *name : {"activity_poolswim", "activity_multisport", "activity_truncated"}) {
        SCOPED_TRACE(name);
        const std::string base = std::string("muktihari-fit/") + name;
        TAVROLO_REQUIRE_FIXTURE(QString::fromStdString(base + ".fit"));
        TAVROLO_REQUIRE_FIXTURE(QString::fromStdString(base + ".csv"));
        const auto rows = goldenRows((base + ".csv").c_str());
        const auto files = walkChain(fixture((base + ".fit").c_str()));
        ASSERT_FALSE(files.empty());
        ASSERT_TRUE(files[0].isValid());
        const auto &records = files[0].records;
        // The loop reads both lists with one index, so unequal lengths must end the test here.
        ASSERT_EQ(records.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            const auto &record = records[i];
            EXPECT_EQ(record.isDefinition() ? "Definition" : "Data", rows[i][0]);
            EXPECT_EQ(std::to_string(record.header.localId), rows[i][1]);
            if (record.isDefinition()) {
                continue;
            }
            const auto &message = record.data();
            EXPECT_EQ(message.name(), rows[i][2]);
            if (message.name() != "file_id") {
                continue;
            }
            // Every present file_id field, under the name of the sub-field in force.
            for (const auto &field : message.fields()) {
                if (field.size() == 0) {
                    continue;
                }
                // Which sub-field applies can depend on other fields, so the whole message is
                // passed. Without one, the field's own name is looked up.
                const SubField *subField = field.getValidSubField(message);
                const std::string shown = subField ? subField->name : field.name();
                std::optional<std::string> expected;
                // Triples start at cell 3: name in 3, value in 4, units in 5, next name in 6. The
                // bound asks only for name and value, so a row may end without its last units
                // cell.
                for (std::size_t cell = 3; cell + 1 < rows[i].size(); cell += 3) {
                    if (rows[i][cell] == shown) {
                        expected = rows[i][cell + 1];
                    }
                }
                ASSERT_TRUE(expected.has_value()) << shown;
                EXPECT_EQ(toString(field.encodedValue(0)), *expected) << shown;
            }
        }
    }
}

} // namespace
} // namespace tavrolo::fit
