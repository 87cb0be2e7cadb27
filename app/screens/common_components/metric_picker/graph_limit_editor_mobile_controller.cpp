/*
 * Adds an open entry and per-limit typed texts, both keyed by id, to a list controller that works
 * by position. Edits resolve the id to its current index and pass on to that list. Its
 * stateChanged comes back here, where state of vanished limits is dropped before the signal is
 * sent on.
 */
#include "screens/common_components/metric_picker/graph_limit_editor_mobile_controller.h"

#include <algorithm>

namespace tavrolo::metric_picker {

GraphLimitEditorMobileController::GraphLimitEditorMobileController(
    std::vector<GraphLimit> limits,
    GraphLimitEditorController::ChangeCallback onChanged,
    std::shared_ptr<runtime::Clock> clock,
    QObject *parent)
    : QObject(parent)
    , m_list(new GraphLimitEditorController(
          std::move(limits), std::move(onChanged), std::move(clock), this))
{
    m_list->setColorAfterAdd(kFirstNewLimitColor);
    // Cleaning up before emitting matters: listeners read openId() and rowText() in their handlers
    // and must not meet the id of a removed limit.
    connect(m_list, &GraphLimitEditorController::stateChanged, this, [this] {
        dropGoneEntries();
        emit stateChanged();
    });
}

void GraphLimitEditorMobileController::setLimits(std::vector<GraphLimit> limits)
{
    m_list->setLimits(std::move(limits));
}

// Positions shift when limits are removed, so they are looked up per call and not stored: once a
// is removed from a, b, c, the index of c is 1 instead of 2.
int GraphLimitEditorMobileController::indexOf(const QString &id) const
{
    const auto &limits = m_list->limits();
    const auto found =
        std::find_if(limits.begin(), limits.end(), [&id](const auto &l) { return l.id == id; });
    return found == limits.end() ? -1 : static_cast<int>(found - limits.begin());
}

void GraphLimitEditorMobileController::dropGoneEntries()
{
    std::erase_if(m_rowTexts, [this](const auto &entry) { return indexOf(entry.first) < 0; });
    if (m_openId && indexOf(*m_openId) < 0)
        m_openId.reset();
}

void GraphLimitEditorMobileController::toggleOpen(const QString &id)
{
    if (m_openId == id) {
        // Closing forgets the typed text, so reopening starts from the limit's value. The erase
        // precedes the reset because id may refer to the string inside m_openId, which openId()
        // hands out by reference.
        m_rowTexts.erase(id);
        m_openId.reset();
    } else if (const int index = indexOf(id); index >= 0) {
        m_openId = id;
        // An existing text is kept. Type "7" in a, open b, then return to a, and a still shows
        // "7", because switching entries doesn't erase as closing does.
        m_rowTexts.try_emplace(
            id, limitValueText(m_list->limits()[static_cast<std::size_t>(index)].value));
    }
    emit stateChanged();
}

QString GraphLimitEditorMobileController::rowText(const QString &id) const
{
    if (const auto found = m_rowTexts.find(id); found != m_rowTexts.end())
        return found->second;
    const int index = indexOf(id);
    return index < 0 ? QString()
                     : limitValueText(m_list->limits()[static_cast<std::size_t>(index)].value);
}

void GraphLimitEditorMobileController::editValue(const QString &id, const QString &text)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    // Stored even when empty, and before the list is told, so a rebuild shows exactly what was
    // typed.
    m_rowTexts[id] = text;
    // An emptied field neither schedules nor cancels a change.
    if (!text.isEmpty())
        m_list->changeValue(index, text);
}

void GraphLimitEditorMobileController::changeType(const QString &id, LimitType type)
{
    m_list->changeType(indexOf(id), type);
}

void GraphLimitEditorMobileController::changeColor(const QString &id, ArgbColor color)
{
    m_list->changeColor(indexOf(id), color);
}

void GraphLimitEditorMobileController::removeLimit(const QString &id)
{
    m_list->removeLimit(indexOf(id));
}

} // namespace tavrolo::metric_picker
