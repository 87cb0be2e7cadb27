#pragma once

class QFrame;
class QLabel;
class QString;
class QWidget;

// Where the page's column stands, and the heading and rule between its parts.
namespace tavrolo::training_details_view {

inline constexpr int pageColumnPadding = 32;
inline constexpr int pageColumnMaxWidth = 900;

/// The inset on each side of the column in a canvas this wide: 32 px, or more so that a
/// desktop column of at most 900 px stands centred. A phone column fills the width.
[[nodiscard]] int columnSideInset(int canvasWidth, bool phone);

// The page's widgets are built under the slot they stay in: under the application's style sheet
// a widget moved in from outside is restyled with its whole subtree.

/// A part's heading, in capitals.
[[nodiscard]] QLabel *sectionTitle(const QString &text, QWidget *parent);

/// The thin rule below a part.
[[nodiscard]] QFrame *divider(QWidget *parent);

} // namespace tavrolo::training_details_view
