#pragma once

namespace tavrolo::fit {

/// Declared for completeness of the profile's vocabulary: no field or sub-field keeps
/// components, and no value is ever spread over other fields.
struct FieldComponent
{};

} // namespace tavrolo::fit
