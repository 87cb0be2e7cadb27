/*
 * Implements rows that share their entries until one is changed, lists that are built on first
 * read, and the equality and text forms of values. Row reads go through entries() and changes
 * through mutableEntries(), which first detaches the row from its copies. Pointers and references
 * into a row should be used before its next change, which may move or replace the entries.
 */
#include "core/metric_query/metric_value.h"

#include "common/number_format.h"

#include <QStringList>

namespace tavrolo::metric_query {

namespace {
// Gives entries() something to refer to when a row has never been filled, so a default row
// allocates nothing and can still be iterated.
const std::vector<RowEntry> &noEntries()
{
    static const std::vector<RowEntry> empty;
    return empty;
}
} // namespace

ListElements::ListElements(ValueList elements)
    : m_elements(std::move(elements))
{
    // Uses up the flag; otherwise the first read would call the empty m_make, which throws.
    std::call_once(m_made, [] {});
}

ListElements::ListElements(std::function<ValueList()> make)
    : m_make(std::move(make))
{}

const ValueList &ListElements::elements() const
{
    // Threads that read at the same time wait for the first one to finish. If the recipe throws,
    // the flag stays unset and the next read tries again.
    std::call_once(m_made, [this] {
        m_elements = m_make();
        m_make = nullptr; // drops the compact form the recipe captured
    });
    return m_elements;
}

Value Value::deferredList(std::function<ValueList()> make)
{
    Value value;
    // The value is already of kind List here, so checking its kind does not run the recipe.
    value.m_data = std::make_shared<const ListElements>(std::move(make));
    return value;
}

Row::Row(std::initializer_list<RowEntry> entries)
{
    mutableEntries().reserve(entries.size());
    // set() lets a later duplicate win in the earlier place: a=1, b=2, a=3 gives a=3, b=2.
    for (const RowEntry &entry : entries)
        set(entry.key, entry.value);
}

std::vector<RowEntry> &Row::mutableEntries()
{
    // A count of one means no other row shares the entries, so they can be changed in place;
    // otherwise this row gets its own copy.
    if (!m_entries)
        m_entries = std::make_shared<std::vector<RowEntry>>();
    else if (m_entries.use_count() != 1)
        m_entries = std::make_shared<std::vector<RowEntry>>(*m_entries);
    return *m_entries;
}

const std::vector<RowEntry> &Row::entries() const
{
    return m_entries ? *m_entries : noEntries();
}

int Row::size() const
{
    return static_cast<int>(entries().size());
}

bool Row::isEmpty() const
{
    return entries().empty();
}

void Row::reserve(int count)
{
    mutableEntries().reserve(static_cast<std::size_t>(count));
}

int Row::indexOf(QStringView key) const
{
    const std::vector<RowEntry> &all = entries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

const Value *Row::find(QStringView key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : &entries()[static_cast<std::size_t>(index)].value;
}

Value *Row::find(QStringView key)
{
    // Looking up first means a miss neither copies nor allocates; the index still fits after
    // detaching, because the copy keeps the order.
    const int index = indexOf(key);
    return index < 0 ? nullptr : &mutableEntries()[static_cast<std::size_t>(index)].value;
}

const Value &Row::value(QStringView key) const
{
    // Static, so the reference returned for an absent key stays valid.
    static const Value null;
    const Value *found = find(key);
    return found ? *found : null;
}

void Row::set(const QString &key, Value value)
{
    if (Value *existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    mutableEntries().push_back({key, std::move(value)});
}

void Row::append(const QString &key, Value value)
{
    // If the key did exist, there would be two entries and lookups would find only the first.
    mutableEntries().push_back({key, std::move(value)});
}

bool Row::remove(QStringView key)
{
    const int index = indexOf(key);
    if (index < 0)
        return false;
    std::vector<RowEntry> &all = mutableEntries();
    all.erase(all.begin() + index);
    return true;
}

std::vector<RowEntry>::const_iterator Row::begin() const
{
    return entries().begin();
}

std::vector<RowEntry>::const_iterator Row::end() const
{
    return entries().end();
}

QStringList Row::keys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const RowEntry &entry : entries())
        keys.append(entry.key);
    return keys;
}

bool Row::operator==(const Row &other) const
{
    // Rows that share entries are equal without a comparison. Otherwise order counts too: the same
    // keys in another order make unequal rows.
    return m_entries == other.m_entries || entries() == other.entries();
}

bool Value::operator==(const Value &other) const
{
    if (m_data.index() != other.m_data.index())
        return false;
    // Comparing the variants would compare list pointers, so lists are compared by their elements,
    // which builds deferred ones.
    if (isList())
        return toList() == other.toList();
    return m_data == other.m_data;
}

QString realTextForm(double value)
{
    return common::formatDoubleShortest(value);
}

QString textForm(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return QStringLiteral("null");
    case Value::Kind::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Kind::Int:
        return QString::number(value.toInt());
    case Value::Kind::Double:
        return realTextForm(value.toDouble());
    case Value::Kind::Text:
        return value.toText();
    case Value::Kind::DateTime:
        return value.toDateTime().toString();
    case Value::Kind::List: {
        QStringList parts;
        // Elements are written recursively and texts are not quoted: 1, 2.5 and the text a give
        // "[1, 2.5, a]".
        for (const Value &element : value.toList())
            parts.append(textForm(element));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Value::Kind::Map: {
        QStringList parts;
        for (const RowEntry &entry : value.toMap())
            parts.append(entry.key + QStringLiteral(": ") + textForm(entry.value));
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace tavrolo::metric_query
