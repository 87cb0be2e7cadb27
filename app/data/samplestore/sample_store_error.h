#pragma once

#include <QString>

#include <stdexcept>
#include <string>

namespace tavrolo::samplestore {

/// A statement of the sample store failed; the text is DuckDB's error text.
class SampleStoreError : public std::runtime_error
{
public:
    explicit SampleStoreError(const std::string &message)
        : std::runtime_error(message)
    {}
};

/// The store is not in a state that allows the call ("Database not initialized", ...).
class SampleStoreStateError final : public SampleStoreError
{
public:
    explicit SampleStoreStateError(const std::string &message)
        : SampleStoreError(message)
    {}
};

/// The side file of staged training rows is not a database, or its pages do not check out: it
/// cannot be read, now or later. (A file that is only busy, locked or on a full disk is not
/// damaged.)
class StagedRowsFileDamaged final : public SampleStoreError
{
public:
    explicit StagedRowsFileDamaged(const std::string &message)
        : SampleStoreError(message)
    {}
};

/// The store file could not be opened at start-up and is left as it is; a write that needs
/// the store fails with this instead of going on without it.
class SampleStoreUnavailableError final : public SampleStoreError
{
public:
    SampleStoreUnavailableError(const QString &reason, const QString &path)
        : SampleStoreError(QStringLiteral("The sample store could not be opened (%1): %2")
                               .arg(path, reason)
                               .toStdString())
    {}
};

} // namespace tavrolo::samplestore
