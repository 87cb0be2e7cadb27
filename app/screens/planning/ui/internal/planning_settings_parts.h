#pragma once

#include <QString>

class QFrame;
class QWidget;

namespace tavrolo::kit {
class TavroloSwitch;
}

// The boxes the planning settings dialog and the narrow page's settings sheet share.
namespace tavrolo::planning::internal {

/// A bordered card: a heading with its switch, a line below, and room for details.
[[nodiscard]] QFrame *switchCard(const QString &heading,
                                 const QString &description,
                                 kit::TavroloSwitch *toggle,
                                 QWidget *parent);

/// Where the FIT files go ("Export path not available" without a folder) and how they reach
/// the watch.
[[nodiscard]] QWidget *fitExportDetailsBox(const QString &exportPath, QWidget *parent);

} // namespace tavrolo::planning::internal
