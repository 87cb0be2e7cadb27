/*
 * Pairs a plain Field with the developer data index that tells one developer's fields from
 * another's. Each way of making one builds the Field first and then wraps it with the index, so
 * where the size is checked, its error passes through map unchanged and no DeveloperField is made.
 */
#include "fit/developer_field.h"

namespace tavrolo::fit {

FitResult<DeveloperField> DeveloperField::create(Args args)
{
    // Copied out so that the lambda holds a plain int and no reference to args, whose strings are
    // moved away in the call.
    const int developerDataIndex = args.developerDataIndex;
    return Field::create({.growable = args.growable,
                          .id = args.id,
                          .name = std::move(args.name),
                          .offset = args.offset,
                          .scale = args.scale,
                          .size = args.size,
                          .type = args.type,
                          .units = std::move(args.units)})
        .map([developerDataIndex](Field field) {
            return DeveloperField(std::move(field), developerDataIndex);
        });
}

FitResult<DeveloperField> DeveloperField::from(const DeveloperField &templateField,
                                               std::size_t size)
{
    // The description is shared: it holds no sub-fields and no main type name already.
    return Field::fromDescription(templateField.sharedDescription(), size, templateField.growable())
        .map([&templateField](Field field) {
            return DeveloperField(std::move(field), templateField.developerDataIndex());
        });
}

// Returns a plain value and tests nothing, so pass only a size that getLengthFromSize accepts for
// the template's type.
DeveloperField DeveloperField::view(const DeveloperField &templateField,
                                    std::size_t size,
                                    std::shared_ptr<const std::uint8_t> bytes,
                                    Endian endian)
{
    return DeveloperField(Field::view(templateField.sharedDescription(),
                                      size,
                                      std::move(bytes),
                                      endian,
                                      templateField.growable()),
                          templateField.developerDataIndex());
}

} // namespace tavrolo::fit
