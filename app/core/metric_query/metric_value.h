#pragma once

#include "common/date_time.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace tavrolo::metric_query {

class Value;
struct RowEntry;

/// An insertion-ordered map from text keys to values: one row of a metric query. Rows hold a
/// handful of keys, so a flat list with linear lookup beats any hashed map here.
///
/// Rows are values that share their entries between copies until one copy is changed (like
/// Qt's implicitly shared types): handing rows to a worker, a filter or the cache costs one
/// reference per row, and a change to a copy is never seen by the others.
class Row final
{
public:
    Row() = default;
    Row(std::initializer_list<RowEntry> entries);

    [[nodiscard]] bool contains(QStringView key) const { return indexOf(key) >= 0; }

    /// The value under the key, or null when the key is absent.
    [[nodiscard]] const Value *find(QStringView key) const;
    /// The value under the key for changing it, or null when the key is absent.
    [[nodiscard]] Value *find(QStringView key);
    /// The value under the key; a null value when absent.
    [[nodiscard]] const Value &value(QStringView key) const;
    /// Replaces the value in its place, or appends the key at the end.
    void set(const QString &key, Value value);
    /// Appends without looking for an existing key (the caller knows it is new).
    void append(const QString &key, Value value);
    bool remove(QStringView key);
    [[nodiscard]] int indexOf(QStringView key) const;

    [[nodiscard]] int size() const;
    [[nodiscard]] bool isEmpty() const;
    void reserve(int count);

    [[nodiscard]] const std::vector<RowEntry> &entries() const;
    [[nodiscard]] std::vector<RowEntry>::const_iterator begin() const;
    [[nodiscard]] std::vector<RowEntry>::const_iterator end() const;
    [[nodiscard]] QStringList keys() const;

    bool operator==(const Row &other) const;

private:
    // Makes the entries this row's own before a change.
    std::vector<RowEntry> &mutableEntries();

    std::shared_ptr<std::vector<RowEntry>> m_entries;
};

using ValueList = std::vector<Value>;

/// The elements of a list value, made at the first read when the list was given as a recipe:
/// a long list that rows mostly just carry (a day's samples) stays in its caller's compact
/// form until someone looks inside. Reading is safe from several threads.
class ListElements final
{
public:
    explicit ListElements(ValueList elements);
    explicit ListElements(std::function<ValueList()> make);

    [[nodiscard]] const ValueList &elements() const;

private:
    mutable std::once_flag m_made;
    mutable ValueList m_elements;
    mutable std::function<ValueList()> m_make;
};

/// One value of a row: null, boolean, integer, real, text, date-time, list or map. Integers
/// and reals stay apart (an average of integers is a real, a maximum keeps the integer).
/// Values are plain values: a change to a copy is never seen by the original.
class Value final
{
public:
    enum class Kind { Null, Bool, Int, Double, Text, DateTime, List, Map };

    // Values convert implicitly from what they hold: rows are written as literals.
    // NOLINTBEGIN(google-explicit-constructor)
    Value() = default;

    Value(std::nullptr_t) {}

    Value(bool value)
        : m_data(value)
    {}

    Value(int value)
        : m_data(static_cast<std::int64_t>(value))
    {}

    Value(std::int64_t value)
        : m_data(value)
    {}

    Value(double value)
        : m_data(value)
    {}

    Value(QString value)
        : m_data(std::move(value))
    {}

    Value(const char16_t *value)
        : m_data(QString::fromUtf16(value))
    {}

    // Without this a narrow literal would silently become a boolean.
    Value(const char *value)
        : m_data(QString::fromUtf8(value))
    {}

    Value(common::DateTime value)
        : m_data(value)
    {}

    Value(ValueList value)
        : m_data(std::make_shared<const ListElements>(std::move(value)))
    {}

    Value(Row value)
        : m_data(std::move(value))
    {}

    // NOLINTEND(google-explicit-constructor)

    /// A list whose elements `make` gives at the first read (called once, on the reading
    /// thread); until then the value holds only `make` and what it captured.
    [[nodiscard]] static Value deferredList(std::function<ValueList()> make);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(m_data.index()); }

    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }

    [[nodiscard]] bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Double; }

    [[nodiscard]] bool isInt() const { return kind() == Kind::Int; }

    [[nodiscard]] bool isDouble() const { return kind() == Kind::Double; }

    [[nodiscard]] bool isText() const { return kind() == Kind::Text; }

    [[nodiscard]] bool isDateTime() const { return kind() == Kind::DateTime; }

    [[nodiscard]] bool isList() const { return kind() == Kind::List; }

    [[nodiscard]] bool isMap() const { return kind() == Kind::Map; }

    [[nodiscard]] bool toBool() const { return std::get<bool>(m_data); }

    [[nodiscard]] std::int64_t toInt() const { return std::get<std::int64_t>(m_data); }

    /// The amount of an integer or a real.
    [[nodiscard]] double toDouble() const
    {
        return isInt() ? static_cast<double>(toInt()) : std::get<double>(m_data);
    }

    [[nodiscard]] const QString &toText() const { return std::get<QString>(m_data); }

    [[nodiscard]] const common::DateTime &toDateTime() const
    {
        return std::get<common::DateTime>(m_data);
    }

    [[nodiscard]] const ValueList &toList() const { return std::get<ListData>(m_data)->elements(); }

    [[nodiscard]] const Row &toMap() const { return std::get<Row>(m_data); }

    /// The map, for changing it; the change is seen by this value only.
    [[nodiscard]] Row &toMap() { return std::get<Row>(m_data); }

    /// Exact equality: same kind and same contents (an integer never equals a real here).
    bool operator==(const Value &other) const;

private:
    // Lists are shared between copies (they are never changed in place), so rows that carry
    // the same tag objects or sample lists cost one reference each, not a copy. Maps share
    // their entries the same way (see Row).
    using ListData = std::shared_ptr<const ListElements>;

    std::variant<std::monostate,
                 bool,
                 std::int64_t,
                 double,
                 QString,
                 common::DateTime,
                 ListData,
                 Row>
        m_data;
};

struct RowEntry
{
    QString key;
    Value value;
    bool operator==(const RowEntry &) const = default;
};

using Rows = std::vector<Row>;

/// The text form of a value used by filters and messages: a text is itself, an integer its
/// digits, a real its shortest form with a point ("10.0"), a date-time
/// "2024-05-05 00:00:00.000" ("Z" appended for UTC), lists "[a, b]" and maps "{k: v}".
[[nodiscard]] QString textForm(const Value &value);

/// Shortest decimal form of a real that still reads as a real ("10.0", "0.1", "1e+21").
[[nodiscard]] QString realTextForm(double value);

} // namespace tavrolo::metric_query
