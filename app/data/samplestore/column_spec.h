#pragma once

#include <cstddef>

namespace tavrolo::samplestore {

/// The DuckDB column types the sample tables use.
enum class ColumnKind { UTinyInt, USmallInt, Integer, BigInt, Real, Double, Timestamp, Varchar };

/// One column of a sample table as written by the chunk appender. Names are compile-time
/// identifiers; they never come from data.
struct ColumnSpec
{
    const char *name;
    ColumnKind kind;
};

} // namespace tavrolo::samplestore
