/*
 * Reads, writes, compares and hashes datasets whose rows are stored in the document itself.
 * Reading bounds the input: surplus fields and rows are cut off, then rows are dropped until their
 * encoded size fits. Wrong types of the lists are recorded in the reader and reported at the end,
 * while a faulty field definition stops the read at once. Rows stay raw JSON, and their compact
 * text serves for measuring, comparing and hashing alike.
 */
#include "core/widget_spec/inline_dataset_data.h"

#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/json_lists.h"

#include <QHashFunctions>

#include <algorithm>
#include <functional>

namespace tavrolo::widget_spec {

namespace {

// Text that is not valid UTF-8 (possible in maps built in memory) is measured and compared with
// replacement characters instead of failing the dump.
std::string jsonText(const Json &value)
{
    // The indent of -1 selects the compact form without line breaks. The replace handler matters
    // because the default one throws on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::size_t encodedSize(const std::vector<Json> &rows)
{
    // The rows are copied into one JSON array, so the size includes brackets and commas: two empty
    // rows give [{},{}], 7 bytes.
    return jsonText(Json(rows)).size();
}

// The maps of a list read from map[key]; other elements are dropped without notice.
std::vector<const Json *> mapElements(internal::FieldReader &fields, std::string_view key)
{
    // The pointers refer into the map behind the reader and are valid only while that map lives
    // unchanged. An empty result may also mean a wrong type, which the caller learns from the
    // reader's failure.
    std::vector<const Json *> maps;
    const Json *list = fields.find(key);
    if (list == nullptr)
        return maps;
    if (!list->is_array()) {
        fields.fail({internal::toQString(key),
                     QStringLiteral("Expected a list, got ") + internal::jsonTypeName(*list)});
        return maps;
    }
    for (const Json &element : *list) {
        if (element.is_object())
            maps.push_back(&element);
    }
    return maps;
}

} // namespace

ReadResult<InlineField> InlineField::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader fields(map);
    // unit stays optional instead of defaulting to an empty text, so toMap() can leave the key out
    // when it was missing.
    InlineField field{
        .key = fields.text("key").value_or(QString()),
        .name = fields.text("name").value_or(QString()),
        .unit = fields.text("unit"),
    };
    if (fields.failure())
        return common::Failure{*fields.failure()};
    return field;
}

Json InlineField::toMap() const
{
    Json map = Json::object();
    map["key"] = key.toStdString();
    map["name"] = name.toStdString();
    if (unit)
        map["unit"] = unit->toStdString();
    return map;
}

std::size_t qHash(const InlineField &field, std::size_t seed)
{
    using internal::hashCombine;
    seed = hashCombine(seed, qHash(field.key));
    seed = hashCombine(seed, qHash(field.name));
    return hashCombine(seed, field.unit ? qHash(*field.unit) : 0);
}

ReadResult<InlineDatasetData> InlineDatasetData::fromMap(const Json &map)
{
    if (!map.is_object())
        return common::Failure{internal::notAMapError(map)};
    internal::FieldReader reader(map);
    InlineDatasetData data;
    const std::vector<const Json *> fieldMaps = mapElements(reader, "fields");
    // Fields beyond maxFieldCount are ignored, not treated as an error, and are not checked
    // either. The index in an error path counts the maps kept by mapElements().
    for (std::size_t i = 0; i < std::min(fieldMaps.size(), maxFieldCount); ++i) {
        ReadResult<InlineField> field = InlineField::fromMap(*fieldMaps[i]);
        if (!field)
            return common::Failure{field.error().within(QStringLiteral("fields[%1]").arg(i))};
        data.fields.push_back(std::move(*field));
    }
    const std::vector<const Json *> rowMaps = mapElements(reader, "rows");
    for (std::size_t i = 0; i < std::min(rowMaps.size(), maxRowCount); ++i)
        data.rows.push_back(*rowMaps[i]);
    // Halving keeps the leading rows and needs few size measurements: 1000 rows become 500, then
    // 250, until the text fits. A single row that is too large goes from 1 to 0, so the loop ends
    // with no rows.
    while (!data.rows.empty() && encodedSize(data.rows) > maxRowBytes)
        data.rows.resize(data.rows.size() / 2);
    data.xField = reader.text("xField").value_or(QString());
    // A "fields" or "rows" value that is not a list shows up only here, since its loop simply had
    // nothing to do.
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return data;
}

Json InlineDatasetData::toMap() const
{
    Json map = Json::object();
    map["type"] = "inlineDataset";
    map["fields"] = toMapList(fields);
    // Rows are written as they are; the count and size limits apply in fromMap() only, so a larger
    // dataset built in memory can come back shorter.
    map["rows"] = Json(rows);
    map["xField"] = xField.toStdString();
    return map;
}

bool InlineDatasetData::operator==(const InlineDatasetData &other) const
{
    // Comparing text makes the number's form count: a row holding 1 differs from one holding 1.0.
    // Passing both end iterators makes lists of different length unequal.
    return fields == other.fields && xField == other.xField
           && std::equal(rows.begin(),
                         rows.end(),
                         other.rows.begin(),
                         other.rows.end(),
                         [](const Json &a, const Json &b) { return jsonText(a) == jsonText(b); });
}

std::size_t qHash(const InlineDatasetData &data, std::size_t seed)
{
    using internal::hashCombine;
    for (const InlineField &field : data.fields)
        seed = hashCombine(seed, qHash(field));
    // Uses the same text as operator==, so rows that compare equal also hash equal; changing one
    // side means changing the other.
    for (const Json &row : data.rows)
        seed = hashCombine(seed, std::hash<std::string>{}(jsonText(row)));
    return hashCombine(seed, qHash(data.xField));
}

} // namespace tavrolo::widget_spec
