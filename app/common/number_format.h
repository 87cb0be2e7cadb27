#pragma once

#include <QString>

namespace tavrolo::common {

/// Where the text of a real switches to the exponent form.
enum class ExponentForm {
    /// Whichever of the plain and the exponent form is shorter ("123456.0", "1e+05", "1e-05").
    WhenShorter,
    /// Plain from 1e-6 up to below 1e21, the exponent form outside with no padding in the
    /// exponent ("100000000000000000000.0", "1e+21", "1.5e-7").
    OutsidePlainRange,
};

/// The shortest text that reads back as the same real; a whole number keeps ".0" ("72.0"),
/// and the values that are no numbers read "NaN", "Infinity" and "-Infinity".
[[nodiscard]] QString formatDoubleShortest(double value,
                                           ExponentForm form = ExponentForm::WhenShorter);

} // namespace tavrolo::common
