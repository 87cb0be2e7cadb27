#pragma once

#include "data/database/session.h"
#include "data/database/tavrolo_database.h"
#include "data/storage/legacy_storage_importer.h"
#include "logging/log_manager.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace tavrolo::storage {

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

    /// Logs once how many items, named `what`, the last import brought.
    void logImported(const QString &what) const
    {
        if (const qsizetype count = importedCount->exchange(0); count > 0) {
            logging::getLogger().info(
                QStringLiteral("Imported %1 %2 from JSON to SQLite").arg(count).arg(what));
        }
    }
};

/// The import step of such a store: writes each item through `write` and counts them for
/// `LegacyImportingStore::logImported`.
template<typename Item>
struct CountedImport
{
    void (*write)(database::Session &, const Item &);
    std::shared_ptr<std::atomic<qsizetype>> importedCount;

    void operator()(database::Session &session, const std::vector<Item> &items) const
    {
        for (const Item &item : items)
            write(session, item);
        importedCount->store(static_cast<qsizetype>(items.size()));
    }
};

} // namespace tavrolo::storage
