#pragma once

class QLayout;

namespace tavrolo::kit {

/// Takes every item out of the layout and deletes it with its widget at once; for a layout
/// whose widgets may be running the call, `discardLayoutItems` defers the deletion.
void deleteLayoutItems(QLayout *layout);

} // namespace tavrolo::kit
