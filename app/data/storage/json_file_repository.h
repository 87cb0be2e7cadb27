#pragma once

#include "data/storage/json_file_store.h"

#include <functional>
#include <vector>

namespace tavrolo::storage {

/// A list of items of one model type kept in one JSON array file (see JsonFileStore).
template<typename T>
class JsonFileRepository final
{
public:
    using ToMap = std::function<nlohmann::ordered_json(const T &)>;

    JsonFileRepository(JsonFileStoreOptions options, ToMap toMap)
        : m_store(std::move(options))
        , m_toMap(std::move(toMap))
    {}

    /// The item maps (the list last read or written; read-only).
    [[nodiscard]] QCoro::Task<JsonList> readMaps() { return m_store.readMaps(); }

    /// Replaces all items; the maps are taken now, in the items' order.
    [[nodiscard]] QCoro::Task<FileResult<void>> writeItems(const std::vector<T> &items)
    {
        auto maps = nlohmann::ordered_json::array();
        for (const T &item : items) {
            maps.push_back(m_toMap(item));
        }
        return m_store.writeMaps(std::move(maps));
    }

    [[nodiscard]] QCoro::Task<FileResult<bool>> exists() { return m_store.exists(); }

private:
    JsonFileStore m_store;
    ToMap m_toMap;
};

} // namespace tavrolo::storage
