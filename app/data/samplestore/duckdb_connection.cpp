/*
 * Wraps DuckDB's C handles in owning C++ objects, so that SQL can be run, values bound and result
 * columns read without freeing by hand. A Database is opened first, a Connection is made on it,
 * and the connection runs SQL directly or through prepared statements. Both ways give a
 * QueryResult, which hands out chunks, and a chunk hands out column views that point into its
 * memory and end with it. Failed DuckDB calls that are checked here become a SampleStoreError. The
 * connection also keeps state between jobs: cached statements, known session ids and resets to run
 * after a rollback.
 */
#include "data/samplestore/duckdb_connection.h"

#include "data/samplestore/sample_store_error.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace tavrolo::samplestore {

namespace {

// The text belongs to the result, so it is copied into a string while the result still lives; the
// caller's QueryResult frees it when the exception leaves.
std::string resultError(duckdb_result &result)
{
    const char *text = duckdb_result_error(&result);
    return text != nullptr ? std::string(text) : std::string("DuckDB statement failed");
}

// Frees the type handle at the end of the scope, also when an exception passes. Copies are deleted
// because two owners would destroy the same handle.
class LogicalType final
{
public:
    explicit LogicalType(duckdb_type type)
        : m_type(duckdb_create_logical_type(type))
    {}

    ~LogicalType() { duckdb_destroy_logical_type(&m_type); }

    LogicalType(const LogicalType &) = delete;
    LogicalType &operator=(const LogicalType &) = delete;

    [[nodiscard]] duckdb_logical_type get() const { return m_type; }

private:
    duckdb_logical_type m_type;
};

// Builds a LIST value from element values it takes ownership of.
duckdb_value makeList(duckdb_type elementType, std::vector<duckdb_value> &elements)
{
    const LogicalType type(elementType);
    duckdb_value list = duckdb_create_list_value(type.get(), elements.data(), elements.size());
    for (duckdb_value &element : elements) {
        duckdb_destroy_value(&element);
    }
    return list;
}

} // namespace

// Looks the data pointer, validity mask and type up once, so that the row accessors only index. A
// null mask means that the column has no nulls.
ColumnView::ColumnView(duckdb_vector vector)
    : m_vector(vector)
    , m_data(duckdb_vector_get_data(vector))
    , m_validity(duckdb_vector_get_validity(vector))
{
    duckdb_logical_type type = duckdb_vector_get_column_type(vector);
    m_type = duckdb_get_type_id(type);
    // The type handle is ours to free; only its plain id is kept.
    duckdb_destroy_logical_type(&type);
}

// The child holds the elements of all the chunk's rows end to end. A row whose listEntryAt() gives
// offset 5 and length 3 owns the child's rows 5, 6 and 7.
ColumnView ColumnView::listChild() const
{
    if (m_type != DUCKDB_TYPE_LIST) {
        throw SampleStoreError("Column is not a list");
    }
    return ColumnView(duckdb_list_vector_get_child(m_vector));
}

// Reads the row at the column's own width: a USMALLINT of 65535 stays 65535, where a signed read
// would give -1. The row is not checked for null, so ask isNull() first. Timestamps come back as
// microseconds.
std::int64_t ColumnView::int64At(std::size_t row) const
{
    switch (m_type) {
    case DUCKDB_TYPE_BOOLEAN:
        return static_cast<const bool *>(m_data)[row] ? 1 : 0;
    case DUCKDB_TYPE_HUGEINT:
        // Sums of integers arrive as HUGEINT; the store's values fit the lower word.
        return static_cast<std::int64_t>(static_cast<const duckdb_hugeint *>(m_data)[row].lower);
    case DUCKDB_TYPE_TINYINT:
        return static_cast<const std::int8_t *>(m_data)[row];
    case DUCKDB_TYPE_UTINYINT:
        return static_cast<const std::uint8_t *>(m_data)[row];
    case DUCKDB_TYPE_SMALLINT:
        return static_cast<const std::int16_t *>(m_data)[row];
    case DUCKDB_TYPE_USMALLINT:
        return static_cast<const std::uint16_t *>(m_data)[row];
    case DUCKDB_TYPE_INTEGER:
        return static_cast<const std::int32_t *>(m_data)[row];
    case DUCKDB_TYPE_UINTEGER:
        return static_cast<const std::uint32_t *>(m_data)[row];
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_TIMESTAMP:
        return static_cast<const std::int64_t *>(m_data)[row];
    default:
        // Floating-point columns are cut towards zero (2.9 gives 2); types that are not numeric
        // end in numberAt()'s exception.
        return static_cast<std::int64_t>(numberAt(row));
    }
}

// Timestamps are refused here although int64At() reads them. As there, nulls must be ruled out
// first.
double ColumnView::numberAt(std::size_t row) const
{
    switch (m_type) {
    case DUCKDB_TYPE_FLOAT:
        return static_cast<const float *>(m_data)[row];
    case DUCKDB_TYPE_DOUBLE:
        return static_cast<const double *>(m_data)[row];
    case DUCKDB_TYPE_HUGEINT: {
        const duckdb_hugeint value = static_cast<const duckdb_hugeint *>(m_data)[row];
        return static_cast<double>(value.upper) * 18446744073709551616.0
               + static_cast<double>(value.lower);
    }
    // These types each have a case of their own in int64At(). One listed here but not there would
    // fall to its default and the two methods would call each other without end. A BIGINT beyond
    // 2^53 may be rounded by the conversion.
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_UTINYINT:
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_USMALLINT:
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_BIGINT:
        return static_cast<double>(int64At(row));
    default:
        throw SampleStoreError("Column is not numeric");
    }
}

std::string_view ColumnView::textAt(std::size_t row) const
{
    if (m_type != DUCKDB_TYPE_VARCHAR) {
        throw SampleStoreError("Column is not text");
    }
    // Takes the address of the element in the vector, not a copy: DuckDB keeps short strings
    // inside the element itself, so a view taken from a local copy would dangle. The view has a
    // length and no promised terminating zero.
    auto *string = static_cast<duckdb_string_t *>(m_data) + row;
    return {duckdb_string_t_data(string), duckdb_string_t_length(*string)};
}

std::string_view ColumnView::blobAt(std::size_t row) const
{
    if (m_type != DUCKDB_TYPE_BLOB) {
        throw SampleStoreError("Column is not a blob");
    }
    // Blobs share the string layout, so the same rule holds: point into the vector, never into a
    // copy.
    auto *string = static_cast<duckdb_string_t *>(m_data) + row;
    return {duckdb_string_t_data(string), duckdb_string_t_length(*string)};
}

DataChunk::~DataChunk()
{
    if (m_chunk != nullptr) {
        duckdb_destroy_data_chunk(&m_chunk);
    }
}

DataChunk::DataChunk(DataChunk &&other) noexcept
    : m_chunk(other.m_chunk)
{
    // Emptying the source leaves one owner, so the chunk is destroyed once.
    other.m_chunk = nullptr;
}

// Frees the chunk held so far, which ends the column views and string views taken from it. The
// self-check keeps a chunk assigned to itself from being destroyed.
DataChunk &DataChunk::operator=(DataChunk &&other) noexcept
{
    if (this != &other) {
        if (m_chunk != nullptr) {
            duckdb_destroy_data_chunk(&m_chunk);
        }
        m_chunk = other.m_chunk;
        other.m_chunk = nullptr;
    }
    return *this;
}

std::size_t DataChunk::size() const
{
    return m_chunk != nullptr ? duckdb_data_chunk_get_size(m_chunk) : 0;
}

ColumnView DataChunk::column(std::size_t index) const
{
    // The chunk must be valid and the index below the result's column count; neither is checked
    // here.
    return ColumnView(duckdb_data_chunk_get_vector(m_chunk, index));
}

QueryResult::~QueryResult()
{
    if (m_owned) {
        duckdb_destroy_result(&m_result);
    }
}

// duckdb_result is a plain struct with no null state to test, so the m_owned flag says who
// destroys it. A moved-from result reports no columns and gives no chunks.
QueryResult::QueryResult(QueryResult &&other) noexcept
    : m_result(other.m_result)
    , m_owned(other.m_owned)
{
    other.m_owned = false;
}

std::size_t QueryResult::columnCount()
{
    return m_owned ? duckdb_column_count(&m_result) : 0;
}

DataChunk QueryResult::nextChunk()
{
    // After the last chunk DuckDB returns null, which becomes a DataChunk whose isValid() is
    // false; reading loops end on that.
    return DataChunk(m_owned ? duckdb_fetch_chunk(m_result) : nullptr);
}

// Takes a chunk off the result, so a second call reads from the next one. An aggregate such as
// max() over an empty table yields one row holding NULL, which gives no value here, and callers
// supply their default with value_or().
std::optional<std::int64_t> QueryResult::firstInt64()
{
    const DataChunk chunk = nextChunk();
    if (!chunk.isValid() || chunk.size() == 0 || columnCount() == 0) {
        return std::nullopt;
    }
    const ColumnView column = chunk.column(0);
    if (column.isNull(0)) {
        return std::nullopt;
    }
    return column.int64At(0);
}

PreparedStatement::PreparedStatement(duckdb_connection connection, const char *sql)
{
    if (duckdb_prepare(connection, sql, &m_statement) == DuckDBSuccess) {
        return;
    }
    // The destructor does not run when a constructor throws, so the failed statement is freed
    // here, after its error text has been copied out.
    const char *error = duckdb_prepare_error(m_statement);
    std::string message = error != nullptr ? error : "DuckDB prepare failed";
    duckdb_destroy_prepare(&m_statement);
    throw SampleStoreError(message);
}

PreparedStatement::~PreparedStatement()
{
    duckdb_destroy_prepare(&m_statement);
}

void PreparedStatement::clearBindings()
{
    duckdb_clear_bindings(m_statement);
}

void PreparedStatement::check(duckdb_state state, std::size_t index)
{
    if (state != DuckDBSuccess) {
        throw SampleStoreError("Cannot bind parameter " + std::to_string(index));
    }
}

// Takes ownership of the value. It is destroyed before the check, since check() may throw and
// would otherwise leak it.
void PreparedStatement::bindValue(std::size_t index, duckdb_value value)
{
    const duckdb_state state = duckdb_bind_value(m_statement, index, value);
    duckdb_destroy_value(&value);
    check(state, index);
}

PreparedStatement &PreparedStatement::bindInt64(std::size_t index, std::int64_t value)
{
    check(duckdb_bind_int64(m_statement, index, value), index);
    return *this;
}

PreparedStatement &PreparedStatement::bindDouble(std::size_t index, double value)
{
    check(duckdb_bind_double(m_statement, index, value), index);
    return *this;
}

PreparedStatement &PreparedStatement::bindText(std::size_t index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // The length is passed along, so a zero character inside the text does not cut it short.
    check(duckdb_bind_varchar_length(m_statement, index, utf8.constData(), utf8.size()), index);
    return *this;
}

// Counts microseconds from the epoch: 1000000 is one second past midnight on 1 January 1970, UTC.
PreparedStatement &PreparedStatement::bindTimestamp(std::size_t index, std::int64_t micros)
{
    check(duckdb_bind_timestamp(m_statement, index, duckdb_timestamp{micros}), index);
    return *this;
}

PreparedStatement &PreparedStatement::bindBlob(std::size_t index, std::span<const std::byte> bytes)
{
    check(duckdb_bind_blob(m_statement, index, bytes.data(), bytes.size()), index);
    return *this;
}

PreparedStatement &PreparedStatement::bindNull(std::size_t index)
{
    check(duckdb_bind_null(m_statement, index), index);
    return *this;
}

// The created elements pass to makeList(), which destroys them, and the finished list passes to
// bindValue(), which destroys that; nothing is left to free here.
PreparedStatement &PreparedStatement::bindTextList(std::size_t index,
                                                   std::span<const QString> values)
{
    std::vector<duckdb_value> elements;
    elements.reserve(values.size());
    for (const QString &value : values) {
        const QByteArray utf8 = value.toUtf8();
        elements.push_back(duckdb_create_varchar_length(utf8.constData(), utf8.size()));
    }
    bindValue(index, makeList(DUCKDB_TYPE_VARCHAR, elements));
    return *this;
}

PreparedStatement &PreparedStatement::bindInt64List(std::size_t index,
                                                    std::span<const std::int64_t> values)
{
    std::vector<duckdb_value> elements;
    elements.reserve(values.size());
    for (const std::int64_t value : values) {
        elements.push_back(duckdb_create_int64(value));
    }
    bindValue(index, makeList(DUCKDB_TYPE_BIGINT, elements));
    return *this;
}

PreparedStatement &PreparedStatement::bindTimestampList(std::size_t index,
                                                        std::span<const std::int64_t> micros)
{
    std::vector<duckdb_value> elements;
    elements.reserve(micros.size());
    for (const std::int64_t value : micros) {
        elements.push_back(duckdb_create_timestamp(duckdb_timestamp{value}));
    }
    bindValue(index, makeList(DUCKDB_TYPE_TIMESTAMP, elements));
    return *this;
}

QueryResult PreparedStatement::execute()
{
    QueryResult result;
    const duckdb_state state = duckdb_execute_prepared(m_statement, &result.m_result);
    // Set before the state is looked at: a failed execution also leaves a result to destroy, and
    // it holds the error text.
    result.m_owned = true;
    if (state != DuckDBSuccess) {
        throw SampleStoreError(resultError(result.m_result));
    }
    return result;
}

Database::Database(const QString &path)
{
    duckdb_config config = nullptr;
    if (duckdb_create_config(&config) != DuckDBSuccess) {
        throw SampleStoreError("Cannot create DuckDB configuration");
    }
    // DuckDB starts a worker for each of the machine's cores when the database opens; a process
    // held to fewer (taskset, a container) would start and then stop the extra ones.
    const std::string threads = std::to_string(std::max(1, QThread::idealThreadCount()));
    // Given before opening, so the worker count already holds when the pool starts: a process held
    // to 4 of 64 cores passes "4".
    duckdb_set_config(config, "threads", threads.c_str());
    char *error = nullptr;
    const duckdb_state state =
        duckdb_open_ext(path.toUtf8().constData(), &m_database, config, &error);
    // The configuration is freed whether or not the open succeeded.
    duckdb_destroy_config(&config);
    if (state == DuckDBSuccess) {
        return;
    }
    std::string message = error != nullptr ? error : "Cannot open DuckDB database";
    duckdb_free(error);
    throw SampleStoreError(message);
}

Database::~Database()
{
    duckdb_close(&m_database);
}

Connection::Connection(const Database &database)
{
    if (duckdb_connect(database.handle(), &m_connection) != DuckDBSuccess) {
        throw SampleStoreError("Cannot connect to DuckDB database");
    }
}

Connection::~Connection()
{
    // Prepared statements go before their connection.
    m_cached.clear();
    duckdb_disconnect(&m_connection);
}

// Resets run after the ROLLBACK because a failed transaction refuses them before it. The list is
// swapped for an empty one first, so a reset runs once even if it fails. The rollback's own error
// is held back until the resets have been tried.
void Connection::rollback()
{
    std::exception_ptr error;
    try {
        execute("ROLLBACK");
    } catch (...) {
        error = std::current_exception();
    }
    for (const std::string &reset : std::exchange(m_resetsAfterRollback, {})) {
        try {
            execute(reset.c_str());
        } catch (...) {
            // The statement it belonged to has failed already; its error is the one reported.
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void Connection::execute(const char *sql)
{
    QueryResult result = query(sql);
    (void)result;
}

StagedRowsFile &Connection::stagedRowsFile() const
{
    if (m_stagedRowsFile == nullptr) {
        throw SampleStoreStateError("The staged training samples file is not open");
    }
    return *m_stagedRowsFile;
}

QueryResult Connection::query(const char *sql)
{
    QueryResult result;
    const duckdb_state state = duckdb_query(m_connection, sql, &result.m_result);
    result.m_owned = true;
    // What the transaction added to the known ids is gone with it.
    const std::string_view text(sql);
    // The comparison is exact, so a transaction must be ended with just these texts, as rollback()
    // does; "ROLLBACK;" would leave the ids of undone rows in place. A successful COMMIT keeps
    // them.
    if (text == "ROLLBACK" || (state != DuckDBSuccess && text == "COMMIT")) {
        m_knownSessionIds.reset();
    }
    if (state != DuckDBSuccess) {
        throw SampleStoreError(resultError(result.m_result));
    }
    return result;
}

PreparedStatement Connection::prepare(const char *sql)
{
    // Built directly in the caller's object, since a PreparedStatement can be neither copied nor
    // moved.
    return {m_connection, sql};
}

PreparedStatement &Connection::prepareCached(const char *sql)
{
    // The lookup adds an empty entry for a new text. If preparing throws, the entry stays empty
    // and the next call tries again. The statement lives behind a pointer, so references handed
    // out survive the map's growth, but a later call with the same literal clears the bindings
    // made through them.
    auto &statement = m_cached[sql];
    if (!statement) {
        statement = std::make_unique<PreparedStatement>(m_connection, sql);
    } else {
        statement->clearBindings();
    }
    return *statement;
}

} // namespace tavrolo::samplestore
