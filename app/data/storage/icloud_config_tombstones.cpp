/*
 * Reads, writes, merges and queries deletion marks, which give a time of deletion for each domain
 * and key and live in one JSON file in a settings folder. load answers a missing, unreadable or
 * malformed file with an empty set, while save passes a write failure to its caller. markDeleted
 * loads, changes and rewrites the whole file, so calls for the same folder must not overlap.
 */
#include "data/storage/icloud_config_tombstones.h"

#include "data/storage/file_operations.h"
#include "logging/log_manager.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace tavrolo::storage {

namespace {
QString marksFile(const QString &folder)
{
    return QDir(folder).filePath(QString::fromUtf16(ICloudConfigTombstones::fileName));
}

QString textOf(const nlohmann::json &value)
{
    // Reading a std::string out of another JSON type would throw, so such values become their JSON
    // text: the number 5 turns into "5", and tryParse decides whether that is a time.
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return QString::fromStdString(
        value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Takes what fits and skips the rest, so one bad entry does not cost the others. If domain "a"
// holds a valid time under "x" and an unparsable one under "y", and domain "b" is a plain number,
// the result is the single mark a/x.
DeletionMarks decodeMarks(const nlohmann::json &document)
{
    DeletionMarks marks;
    if (!document.is_object()) {
        return marks;
    }
    for (const auto &[domain, entries] : document.items()) {
        if (!entries.is_object()) {
            continue;
        }
        std::map<QString, common::DateTime> domainMarks;
        for (const auto &[key, value] : entries.items()) {
            if (const auto time = common::DateTime::tryParse(textOf(value))) {
                domainMarks.insert_or_assign(QString::fromStdString(key), *time);
            }
        }
        if (!domainMarks.empty()) {
            marks.insert_or_assign(QString::fromStdString(domain), std::move(domainMarks));
        }
    }
    return marks;
}
} // namespace

DeletionMarks ICloudConfigTombstones::load(const QString &folder)
{
    if (folder.isEmpty()) {
        return {};
    }
    const QString path = marksFile(folder);
    const auto exists = local_files::exists(path);
    // A missing file is the normal state before the first deletion and is not logged. A failed
    // check is different: its error is carried into the warning below.
    if (exists && !*exists) {
        return {};
    }
    FileResult<QByteArray> bytes = common::Failure{FileSystemError{}};
    if (exists) {
        bytes = local_files::readAll(path);
    } else {
        bytes = common::Failure{exists.error()};
    }
    if (!bytes) {
        logging::getLogger().warning(QStringLiteral("Failed to read iCloud config tombstones"),
                                     bytes.error().toString());
        return {};
    }
    // A blank file counts as having no marks; the parser would reject it and cause a warning.
    if (bytes->trimmed().isEmpty()) {
        return {};
    }
    // The last argument turns parse exceptions off, so a syntax error shows up as a discarded
    // value.
    const auto document = nlohmann::json::parse(bytes->cbegin(), bytes->cend(), nullptr, false);
    if (document.is_discarded()) {
        logging::getLogger().warning(QStringLiteral("Failed to read iCloud config tombstones"),
                                     QStringLiteral("invalid JSON in ") + path);
        return {};
    }
    return decodeMarks(document);
}

FileResult<void> ICloudConfigTombstones::save(const QString &folder, const DeletionMarks &marks)
{
    // Without a folder the file name would be relative to the working directory, so nothing is
    // written and the call counts as a success.
    if (folder.isEmpty()) {
        return {};
    }
    auto document = nlohmann::ordered_json::object();
    for (const auto &[domain, entries] : marks) {
        if (entries.empty()) {
            continue;
        }
        auto &domainObject = document[domain.toStdString()] = nlohmann::ordered_json::object();
        for (const auto &[key, time] : entries) {
            domainObject[key.toStdString()] = time.toIso8601String().toStdString();
        }
    }
    // The replace handler substitutes invalid UTF-8, where the default handler would throw out of
    // a function that reports errors by value.
    const QByteArray bytes = QByteArray::fromStdString(
        document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Creates the folder with its parents and replaces the file through a unique temporary one.
    const auto written = local_files::writeAtomically(marksFile(folder), bytes);
    if (!written) {
        return common::Failure{written.error()};
    }
    return {};
}

// The first set fills the result; the second adds new keys and wins only with a strictly later
// time. For a key marked at 10:00 in one set and 12:00 in the other, 12:00 stays whichever set
// comes first.
DeletionMarks ICloudConfigTombstones::merge(const DeletionMarks &first, const DeletionMarks &second)
{
    DeletionMarks merged;
    for (const DeletionMarks *source : {&first, &second}) {
        for (const auto &[domain, entries] : *source) {
            auto &target = merged[domain];
            for (const auto &[key, time] : entries) {
                const auto existing = target.find(key);
                if (existing == target.end()) {
                    target.emplace(key, time);
                } else if (time.isAfter(existing->second)) {
                    existing->second = time;
                }
            }
        }
    }
    return merged;
}

FileResult<void> ICloudConfigTombstones::markDeleted(const QString &domain,
                                                     const QString &key,
                                                     const QString &folder)
{
    if (key.isEmpty()) {
        return {};
    }
    DeletionMarks marks = load(folder);
    // Marking a key again moves its time to now. UTC keeps the stored time independent of the
    // computer's time zone.
    marks[domain].insert_or_assign(key, common::DateTime::now().toUtc());
    return save(folder, marks);
}

bool ICloudConfigTombstones::isDeleted(const DeletionMarks &marks,
                                       const QString &domain,
                                       const QString &key,
                                       const std::optional<common::DateTime> &updatedAt)
{
    const auto domainMarks = marks.find(domain);
    if (domainMarks == marks.end()) {
        return false;
    }
    const auto mark = domainMarks->second.find(key);
    if (mark == domainMarks->second.end()) {
        return false;
    }
    // A mark covers states up to and including its own time. With a mark at 10:00, an item updated
    // at 09:59 or 10:00 counts as deleted and one updated at 10:01 does not; without an update
    // time the mark wins.
    return !updatedAt || !updatedAt->isAfter(mark->second);
}

} // namespace tavrolo::storage
