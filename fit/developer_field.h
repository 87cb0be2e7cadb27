#pragma once

#include "fit/field.h"

namespace tavrolo::fit {

/// A field that a file describes at run time (a field description message); identified in a
/// message by its developer data index and field number.
class DeveloperField final : public Field
{
public:
    struct Args
    {
        int developerDataIndex = 0;
        bool growable = false;
        int id = 0;
        std::string name;
        std::optional<double> offset;
        std::optional<double> scale;
        std::size_t size = 0;
        BaseType type = BaseType::Uint8;
        std::string units;
    };

    [[nodiscard]] static FitResult<DeveloperField> create(Args args);

    /// A new developer field of the template's kind with the given size and empty slots.
    [[nodiscard]] static FitResult<DeveloperField> from(const DeveloperField &templateField,
                                                        std::size_t size);

    /// A read-only view on a decoded record's bytes (see Field::view).
    [[nodiscard]] static DeveloperField view(const DeveloperField &templateField,
                                             std::size_t size,
                                             std::shared_ptr<const std::uint8_t> bytes,
                                             Endian endian);

    [[nodiscard]] int developerDataIndex() const { return m_developerDataIndex; }

private:
    DeveloperField(Field field, int developerDataIndex)
        : Field(std::move(field))
        , m_developerDataIndex(developerDataIndex)
    {}

    int m_developerDataIndex = 0;
};

} // namespace tavrolo::fit
