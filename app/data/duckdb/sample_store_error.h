#pragma once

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

} // namespace tavrolo::samplestore
