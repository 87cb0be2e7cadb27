/*
 * Finds the widgets of a page that hold unsaved edits and, before the page is left, asks the user
 * what to do with them and does it. settleUnsavedEdits searches once to decide whether to ask and
 * again after the answer, then goes holder by holder. It suspends at the question and at each
 * save, so widgets are held as QPointers and checked after each wait.
 */
#include "navigation/unsaved_edits.h"

#include "l10n/l10n.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"

namespace tavrolo::navigation {

namespace {

using l10n::L10n;

enum class Choice { stay, discard, save };

// The interface is unrelated to QWidget, so the cast goes by the widget's run-time type; null for
// a null widget or one that does not implement it.
UnsavedEditsHolder *holderOf(QWidget *widget)
{
    return dynamic_cast<UnsavedEditsHolder *>(widget);
}

} // namespace

std::vector<QPointer<QWidget>> holdersOfUnsavedEdits(QWidget *root, Leaving leaving)
{
    std::vector<QPointer<QWidget>> holders;
    if (!root)
        return holders;
    const auto take = [&holders, leaving](QWidget *widget) {
        const UnsavedEditsHolder *holder = holderOf(widget);
        if (holder && holder->hasUnsavedEdits()
            && (leaving == Leaving::closed || !holder->keepsEditsWhileHidden()))
            holders.emplace_back(widget);
    };
    take(root);
    for (QWidget *child : root->findChildren<QWidget *>())
        take(child);
    return holders;
}

QCoro::Task<bool> settleUnsavedEdits(QPointer<QWidget> root, Leaving leaving)
{
    if (holdersOfUnsavedEdits(root, leaving).empty())
        co_return true;
    using Style = kit::TavroloDialogActionStyle;
    auto asking = kit::TavroloDialog::alert<Choice>(
        root,
        L10n::pick(u"Unsaved changes", u"Tallentamattomia muutoksia"),
        L10n::pick(u"This page has changes that are not saved. Save them before you leave it?",
                   u"Tällä sivulla on tallentamattomia muutoksia. Tallennetaanko ne ennen kuin "
                   u"poistut?"),
        {{L10n::pick(u"Cancel", u"Peruuta"), Choice::stay, Style::Cancel},
         {L10n::pick(u"Discard", u"Hylkää"), Choice::discard, Style::Destructive},
         {L10n::pick(u"Save", u"Tallenna"), Choice::save, Style::Primary}});
    const std::optional<Choice> choice = co_await std::move(asking);
    // A question that ends without an answer counts as staying.
    if (!root || !choice || *choice == Choice::stay)
        co_return false;
    // Looked up again: what the page holds may have changed while the question was open.
    for (const QPointer<QWidget> &widget : holdersOfUnsavedEdits(root, leaving)) {
        // An earlier save may have destroyed this widget; its pointer is then null and it is
        // passed over.
        UnsavedEditsHolder *holder = widget ? holderOf(widget) : nullptr;
        if (!holder)
            continue;
        if (*choice == Choice::discard) {
            holder->discardUnsavedEdits();
            continue;
        }
        auto saving = holder->saveUnsavedEdits();
        const bool saved = co_await std::move(saving);
        // The first failed save ends the loop: holders saved before it stay saved, later ones are
        // not tried.
        if (!saved || !root)
            co_return false;
    }
    co_return true;
}

} // namespace tavrolo::navigation
