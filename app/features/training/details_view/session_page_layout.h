#pragma once

// Where the page's column stands.
namespace tavrolo::training_details_view {

inline constexpr int pageColumnPadding = 32;
inline constexpr int pageColumnMaxWidth = 900;

/// The inset on each side of the column in a canvas this wide: 32 px, or more so that a
/// desktop column of at most 900 px stands centred. A phone column fills the width.
[[nodiscard]] int columnSideInset(int canvasWidth, bool phone);

} // namespace tavrolo::training_details_view
