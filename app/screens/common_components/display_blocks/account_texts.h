#pragma once

#include <QString>

namespace tavrolo::display_blocks {

/// The avatar's initials: the first characters of the display name's first two blank-separated
/// words (empty words skipped), of its one word, else of the email, upper-cased; "?" when both
/// are empty.
[[nodiscard]] QString userInitials(const QString &displayName, const QString &email);

/// The user row's title: the display name, or the email when the name is empty.
[[nodiscard]] QString accountTitle(const QString &displayName, const QString &email);

/// The initials' font size of an avatar `size` across: 0.38 of it, kept between 14 and 28.
[[nodiscard]] double avatarInitialsFontSize(double size);

} // namespace tavrolo::display_blocks
