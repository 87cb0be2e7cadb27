#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tavrolo::database {
class TavroloDatabase;
}

namespace tavrolo::http_api {

/// The last answer of each listing route, kept with the request target it answered and with
/// the database and the data version read before the listing was read. An answer is handed
/// out again only for the same target, the same database object and the same version: any
/// commit to the file since, by this process or another, changes the version and the answer
/// is read afresh. One answer a route, so varied targets cost no memory. GUI thread only.
class ListingCache final
{
public:
    [[nodiscard]] std::optional<QByteArray>
    find(const char *route,
         const QByteArray &target,
         const std::shared_ptr<database::TavroloDatabase> &database,
         std::int64_t version) const;

    void keep(const char *route,
              QByteArray target,
              const std::shared_ptr<database::TavroloDatabase> &database,
              std::int64_t version,
              QByteArray answer);

private:
    struct Entry
    {
        QByteArray target;
        std::weak_ptr<database::TavroloDatabase> database;
        std::int64_t version = 0;
        QByteArray answer;
    };

    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace tavrolo::http_api
