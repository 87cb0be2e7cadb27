#pragma once

#include "fit/developer_field.h"

#include <cstdint>
#include <map>

namespace tavrolo::fit {

/// The developer fields described so far in a file: developer data index, then field number.
class DeveloperFieldRegistry final
{
public:
    /// Files a description, replacing an earlier one with the same index and number.
    void add(DeveloperField field);

    [[nodiscard]] const DeveloperField *find(int developerDataIndex, int fieldNumber) const;

    /// Counts changes, so a cache of resolved developer fields knows when to look again.
    [[nodiscard]] std::uint64_t generation() const { return m_generation; }

private:
    std::map<int, std::map<int, DeveloperField>> m_fields;
    std::uint64_t m_generation = 0;
};

} // namespace tavrolo::fit
