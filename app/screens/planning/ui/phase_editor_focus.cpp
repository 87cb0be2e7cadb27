/*
 * Watches whether keyboard focus is inside a set of fields, and carries focus from one widget tree
 * to another. Application focus changes lead to a check that compares the present state with the
 * last reported one, so moving between two members is silent. For a rebuilt tree, object names
 * captured in the old one are looked up, step by step, in the new.
 */
#include "screens/planning/ui/phase_editor_focus.h"

#include <QApplication>
#include <QLineEdit>

namespace tavrolo::planning {

TrackedFocusGroup::TrackedFocusGroup(std::function<void(bool)> onFocusChanged, QObject *parent)
    : QObject(parent)
    , m_onFocusChanged(std::move(onFocusChanged))
{
    connect(qApp, &QApplication::focusChanged, this, [this] { check(); });
}

void TrackedFocusGroup::setMembers(std::vector<QWidget *> members)
{
    m_members.clear();
    for (QWidget *member : members)
        if (member)
            m_members.emplace_back(member);
    // The new set may gain or lose the focused widget, so the callback can run inside this call.
    check();
}

bool TrackedFocusGroup::hasFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // A deleted member leaves a null pointer behind, and isAncestorOf does not count the widget
    // itself, hence both tests.
    for (const auto &member : m_members)
        if (member && (member == focus || member->isAncestorOf(focus)))
            return true;
    return false;
}

void TrackedFocusGroup::stop()
{
    m_stopped = true;
    m_members.clear();
}

void TrackedFocusGroup::check()
{
    if (m_stopped)
        return;
    const bool focused = hasFocus();
    if (focused == m_focused)
        return;
    // Stored before the report, so a check nested in the callback does not report the same state
    // twice.
    m_focused = focused;
    // Copied: the owner may go away inside the call.
    const auto report = m_onFocusChanged;
    report(focused);
}

FocusPath captureFocusPath(const QWidget *root)
{
    const QWidget *focus = QApplication::focusWidget();
    if (!root || !focus || !root->isAncestorOf(focus))
        return {};
    FocusPath path;
    if (const auto *line = qobject_cast<const QLineEdit *>(focus)) {
        path.cursor = line->cursorPosition();
        path.text = line->text();
    }
    // Unnamed widgets are skipped; restoring still works because findChild searches all levels
    // below.
    for (const QWidget *widget = focus; widget && widget != root; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty())
            path.names.prepend(widget->objectName());
    return path;
}

bool restoreFocusPath(QWidget *root,
                      const FocusPath &path,
                      const std::function<bool(QWidget *, const QString &)> &reveal)
{
    if (!root || path.isEmpty())
        return false;
    QWidget *current = root;
    for (const QString &name : path.names) {
        auto *next = current->findChild<QWidget *>(name);
        if (!next && reveal && reveal(current, name))
            next = current->findChild<QWidget *>(name);
        if (!next)
            return false;
        current = next;
    }
    current->setFocus(Qt::OtherFocusReason);
    auto *line = qobject_cast<QLineEdit *>(current);
    if (!line)
        return true;
    if (path.text && line->text() != *path.text) {
        // As an edit, not setText: the field's owner learns of it as of a keystroke.
        line->selectAll();
        line->insert(*path.text);
    }
    // Comes last because inserting text moves the caret.
    if (path.cursor >= 0)
        line->setCursorPosition(path.cursor);
    return true;
}

} // namespace tavrolo::planning
