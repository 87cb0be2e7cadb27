/*
 * Each view's rule for reading a session id is a different walk over the same row. All three try
 * "id" first and then suffixed keys, and they part ways on nulls, on key order and on an "id" that
 * is not a text. idText and firstEndingWith hold the steps they have in common.
 */
#include "screens/explorer/training/session_ids.h"

namespace tavrolo::explorer {

namespace {

QString idText(const metric_query::Value &value)
{
    return value.isText() ? value.toText() : metric_query::textForm(value);
}

const metric_query::RowEntry *firstEndingWith(const metric_query::Row &row, QLatin1String suffix)
{
    for (const auto &entry : row) {
        if (entry.key.endsWith(suffix))
            return &entry;
    }
    return nullptr;
}

} // namespace

std::optional<QString> controllerRowSessionId(const metric_query::Row &row)
{
    if (const auto *id = row.find(u"id"); id != nullptr && !id->isNull())
        return idText(*id);
    const auto *entry = firstEndingWith(row, QLatin1String(".training.id"));
    if (entry == nullptr)
        entry = firstEndingWith(row, QLatin1String(".id"));
    if (entry == nullptr || entry->value.isNull())
        return std::nullopt;
    return idText(entry->value);
}

std::optional<QString> screenRowSessionId(const metric_query::Row &row)
{
    if (const auto *id = row.find(u"id"); id != nullptr && !id->isNull())
        return idText(*id);
    // One pass tests both suffixes, so row order decides: with "x.id" = "1" before "a.training.id"
    // = "2" this gives "1", while controllerRowSessionId gives "2". A null is stepped over here,
    // but ends the controller's search.
    for (const auto &entry : row) {
        if ((entry.key.endsWith(QLatin1String(".training.id"))
             || entry.key.endsWith(QLatin1String(".id")))
            && !entry.value.isNull())
            return idText(entry.value);
    }
    return std::nullopt;
}

QString menuRowSessionId(const metric_query::Row &row)
{
    const auto *id = row.find(u"id");
    if (id != nullptr && id->isText() && !id->toText().isEmpty())
        return id->toText();
    const auto *entry = firstEndingWith(row, QLatin1String(".training.id"));
    if (entry != nullptr && !entry->value.isNull())
        return idText(entry->value);
    return id != nullptr && id->isText() ? id->toText() : QString();
}

} // namespace tavrolo::explorer
