/*
 * Keeps developer field descriptions in nested maps and hands out pointers into them, null when
 * either key is absent.
 */
#include "fit/developer_field_registry.h"

namespace tavrolo::fit {

void DeveloperFieldRegistry::add(DeveloperField field)
{
    auto &byNumber = m_fields[field.developerDataIndex()];
    // Read before the next call, which moves the field away.
    const int number = field.id();
    byNumber.insert_or_assign(number, std::move(field));
    ++m_generation;
}

const DeveloperField *DeveloperFieldRegistry::find(int developerDataIndex, int fieldNumber) const
{
    const auto index = m_fields.find(developerDataIndex);
    if (index == m_fields.end()) {
        return nullptr;
    }
    const auto field = index->second.find(fieldNumber);
    return field == index->second.end() ? nullptr : &field->second;
}

} // namespace tavrolo::fit
