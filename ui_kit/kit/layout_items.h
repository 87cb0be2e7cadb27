#pragma once

class QLayout;
class QWidget;

namespace tavrolo::kit {

/// Takes the layout's items from `first` on out of it. Their widgets leave the widget tree at
/// once and are deleted when the event loop is back, since one of them may be running the call
/// (a pressed button that asked for a rebuild).
void discardLayoutItems(QLayout *layout, int first = 0);

/// Takes every item out of the layout and deletes it with its widget at once, for a layout
/// whose widgets are not running the call.
void deleteLayoutItems(QLayout *layout);

/// Takes the widget (none: nothing) out of the widget tree at once and deletes it when the
/// event loop is back, since it may be running the call.
void discardWidget(QWidget *widget);

/// Puts `next` where `old` stands in the layout or a layout inside it, deletes the layout item
/// that held `old` (the layout gives it up, so it would leak) and discards `old`, as
/// discardWidget does. A layout that does not hold `old` only has `old` discarded.
void replaceLayoutWidget(QLayout *layout, QWidget *old, QWidget *next);

} // namespace tavrolo::kit
