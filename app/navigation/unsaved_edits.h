#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

namespace tavrolo::navigation {

/// A part of a page that holds edits not stored yet (a form filled in without Save). What
/// takes the page away asks first (settleUnsavedEdits), so that no typed value is dropped
/// without a word. Implemented by the part's widget.
class UnsavedEditsHolder
{
public:
    virtual ~UnsavedEditsHolder() = default;

    [[nodiscard]] virtual bool hasUnsavedEdits() const = 0;
    /// Stores the edits; true when they are stored (a refusal is the holder's to show).
    virtual QCoro::Task<bool> saveUnsavedEdits() = 0;
    /// Drops them: the stored values are shown again.
    virtual void discardUnsavedEdits() = 0;

    /// Whether the edits outlive the part being hidden (only its closing drops them), so that
    /// switching away from it need not ask.
    [[nodiscard]] virtual bool keepsEditsWhileHidden() const { return false; }
};

/// How `root` is left: hidden (it may be shown again) or closed.
enum class Leaving { hidden, closed };

/// The widgets at and below `root` whose unsaved edits leaving it that way would drop, in tree
/// order.
[[nodiscard]] std::vector<QPointer<QWidget>> holdersOfUnsavedEdits(QWidget *root, Leaving leaving);

/// Before `root` is left: when leaving it would drop unsaved edits, asks the user to save or
/// discard them and does that. True when `root` may be left (nothing to drop, saved, or
/// discarded); false when the user stays, or a save did not store everything.
QCoro::Task<bool> settleUnsavedEdits(QPointer<QWidget> root, Leaving leaving);

} // namespace tavrolo::navigation
