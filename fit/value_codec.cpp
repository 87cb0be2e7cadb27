/*
 * Builds a codec from a field description and applies its scale and offset to values that are
 * already encoded.
 */
#include "fit/value_codec.h"

#include "fit/field_description.h"

namespace tavrolo::fit {

ValueCodec ValueCodec::of(const FieldDescription &description)
{
    ValueCodec codec;
    codec.type = description.type;
    codec.width = static_cast<std::uint8_t>(valueSize(description.type));
    codec.scale = description.scale.value_or(1.0);
    codec.offset = description.offset.value_or(0.0);
    codec.isIdentity = codec.scale == 1.0 && codec.offset == 0.0;
    codec.isDateTime = description.isDateTime();
    return codec;
}

FieldValue ValueCodec::scaled(const FieldValue &encoded) const
{
    // Only numbers get past this test, which the dereference below relies on; 2500 with scale 5
    // and offset 500 gives 0.
    if (isIdentity || isNothing(encoded) || std::holds_alternative<std::string>(encoded)) {
        return encoded;
    }
    return scaledNumber(*asDouble(encoded), scale, offset, isDateTime);
}

} // namespace tavrolo::fit
