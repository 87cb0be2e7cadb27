#pragma once

namespace tavrolo::common {

/// Below this logical width a window is of mobile size: screens open pages instead of
/// dialogs and use their phone layouts.
inline constexpr double mobileSizeWidth = 850.0;

/// True when the window's logical width is less than 850 px; a width that is not a number
/// gives false.
[[nodiscard]] constexpr bool isMobileSize(double logicalWidth)
{
    return logicalWidth < mobileSizeWidth;
}

/// The platform's request to turn animations off; false until the platform layer reports
/// one (Qt offers no such setting on this platform).
[[nodiscard]] bool shouldReduceMotion();
void setReduceMotion(bool reduce);

/// Whether the process runs under the test runner. An explicit setting made by the test
/// entry, never guessed from the environment: product code skips platform hooks then.
[[nodiscard]] bool isTestEnvironment();
void setTestEnvironment(bool isTest);

} // namespace tavrolo::common
