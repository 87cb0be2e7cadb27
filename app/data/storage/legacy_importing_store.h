#pragma once

#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_storage_importer.h"
#include "logging/log_manager.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tavrolo::storage {

/// Writes each item through `write` and counts them for `LegacyImportingStore::logImported`.
template<typename Item, typename Write>
void writeCounted(database::Session &session,
                  const std::vector<Item> &items,
                  const Write &write,
                  std::atomic<qsizetype> &importedCount)
{
    for (const Item &item : items)
        write(session, item);
    importedCount.store(static_cast<qsizetype>(items.size()));
}

/// The import step of a `LegacyImportingStore` whose items each write alone.
template<typename Item>
struct CountedImport
{
    void (*write)(database::Session &, const Item &);
    std::shared_ptr<std::atomic<qsizetype>> importedCount;

    void operator()(database::Session &session, const std::vector<Item> &items) const
    {
        writeCounted(session, items, write, *importedCount);
    }
};

/// What a store keeps that moves its legacy items into its table on first use: its database,
/// the importer and how many items the last import wrote.
template<typename Item>
struct LegacyImportingStore
{
    using Importer = LegacyStorageImporter<std::vector<Item>>;

    std::shared_ptr<database::TavroloDatabase> database;
    std::unique_ptr<Importer> importer;
    /// Set on the writer thread by an import, logged on the GUI thread.
    std::shared_ptr<std::atomic<qsizetype>> importedCount =
        std::make_shared<std::atomic<qsizetype>>(0);

    /// Keeps `store` and an importer, marked there under `migrationKey`, that writes each legacy
    /// item through `write`.
    void setUp(std::shared_ptr<database::TavroloDatabase> store,
               const char *migrationKey,
               std::function<QCoro::Task<bool>()> hasLegacyData,
               std::function<QCoro::Task<std::vector<Item>>()> readLegacy,
               void (*write)(database::Session &, const Item &))
    {
        importer = Importer::markedInDatabase(store,
                                              migrationKey,
                                              {std::move(hasLegacyData),
                                               std::move(readLegacy),
                                               CountedImport<Item>{write, importedCount}});
        database = std::move(store);
    }

    /// Logs once how many items, named `what`, the last import brought from `source`.
    void logImported(const QString &what, const QString &source = QStringLiteral("JSON")) const
    {
        if (const qsizetype count = importedCount->exchange(0); count > 0) {
            logging::getLogger().info(
                QStringLiteral("Imported %1 %2 from %3 to SQLite").arg(count).arg(what, source));
        }
    }
};

} // namespace tavrolo::storage
