/*
 * Holds the current limits, the entry for a new limit and the draft of a recoloured one. An edit
 * of the list changes a copy and passes it to publish, which stores it, signals the change and
 * calls the host. setLimits stores and signals without calling the host, so a host may answer the
 * callback with it and start no loop.
 */
#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"

#include "common/number_format.h"
#include "common/uuid.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tavrolo::metric_picker {

std::optional<double> parseLimitValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString limitValueText(double value)
{
    return common::formatDoubleShortest(value, common::ExponentForm::OutsidePlainRange);
}

QString limitTypeText(LimitType type)
{
    return type == LimitType::MoreThan ? QStringLiteral("More than") : QStringLiteral("Less than");
}

QString extraVisualizationsLabel(int limitCount)
{
    return QStringLiteral("Extra visualizations (%1)").arg(limitCount);
}

GraphLimitEditorController::GraphLimitEditorController(std::vector<GraphLimit> limits,
                                                       ChangeCallback onChanged,
                                                       std::shared_ptr<runtime::Clock> clock,
                                                       QObject *parent)
    : QObject(parent)
    , m_limits(std::move(limits))
    , m_onChanged(std::move(onChanged))
    , m_debouncer(kLimitValueDebounce, std::move(clock))
{}

void GraphLimitEditorController::setLimits(std::vector<GraphLimit> limits)
{
    m_limits = std::move(limits);
    emit stateChanged();
}

void GraphLimitEditorController::setNewValueText(const QString &text)
{
    m_newValueText = text;
    m_error.clear();
    emit stateChanged();
}

void GraphLimitEditorController::setNewType(LimitType type)
{
    m_newType = type;
    emit stateChanged();
}

void GraphLimitEditorController::setNewColor(ArgbColor color)
{
    m_newColor = color;
    emit stateChanged();
}

void GraphLimitEditorController::addLimit()
{
    // Only an empty text sets an error here; one that does not parse, such as "-", leaves the
    // state as it is.
    if (m_newValueText.isEmpty()) {
        m_error = QStringLiteral("Required");
        emit stateChanged();
        return;
    }
    const std::optional<double> value = parseLimitValue(m_newValueText);
    if (!value)
        return;
    std::vector<GraphLimit> next = m_limits;
    next.push_back({common::generateUuidV4(), *value, m_newColor, m_newType});
    // The entry is reset before publish, whose signal makes the editor read these fields again.
    m_newValueText.clear();
    m_error.clear();
    m_newType = LimitType::LessThan;
    m_newColor = m_colorAfterAdd;
    publish(std::move(next));
}

void GraphLimitEditorController::removeLimit(int index)
{
    if (!isValidIndex(index))
        return;
    std::vector<GraphLimit> next = m_limits;
    next.erase(next.begin() + index);
    publish(std::move(next));
}

void GraphLimitEditorController::changeType(int index, LimitType type)
{
    if (!isValidIndex(index))
        return;
    std::vector<GraphLimit> next = m_limits;
    next[static_cast<std::size_t>(index)] =
        next[static_cast<std::size_t>(index)].copyWith(std::nullopt, std::nullopt, type);
    publish(std::move(next));
}

void GraphLimitEditorController::changeValue(int index, const QString &text)
{
    if (!isValidIndex(index))
        return;
    // The id is kept, not the index, because the list can change during the wait: if the third
    // limit is edited and the first removed, the third is now second.
    const QString id = m_limits[static_cast<std::size_t>(index)].id;
    m_debouncer.run([guard = QPointer(this), id, text] {
        if (!guard)
            return;
        const std::optional<double> value = parseLimitValue(text);
        // Copied when the wait is over, so edits made in the meantime are kept.
        std::vector<GraphLimit> next = guard->m_limits;
        const auto target = std::find_if(
            next.begin(), next.end(), [&id](const GraphLimit &l) { return l.id == id; });
        if (!value || target == next.end())
            return;
        *target = target->copyWith(*value);
        guard->publish(std::move(next));
    });
}

void GraphLimitEditorController::changeColor(int index, ArgbColor color)
{
    if (!isValidIndex(index))
        return;
    std::vector<GraphLimit> next = m_limits;
    next[static_cast<std::size_t>(index)] =
        next[static_cast<std::size_t>(index)].copyWith(std::nullopt, color, std::nullopt);
    publish(std::move(next));
}

void GraphLimitEditorController::pickLimitColor(int index, ArgbColor color)
{
    if (!isValidIndex(index))
        return;
    // The draft is a copy carrying the picked colour; the next pick replaces it and m_limits stays
    // untouched.
    m_limitBeingEdited =
        m_limits[static_cast<std::size_t>(index)].copyWith(std::nullopt, color, std::nullopt);
}

void GraphLimitEditorController::saveLimitBeingEdited()
{
    if (!m_limitBeingEdited)
        return;
    const GraphLimit edited = *m_limitBeingEdited;
    m_limitBeingEdited.reset();
    std::vector<GraphLimit> next = m_limits;
    const auto current = std::find_if(
        next.begin(), next.end(), [&edited](const GraphLimit &l) { return l.id == edited.id; });
    if (current == next.end())
        return;
    // Only the colour comes from the draft, so a value or type changed while the dialog was open
    // survives. The copy is made before erase, which invalidates the iterator. Recolouring A in A,
    // B, C gives B, C, A.
    GraphLimit moved = current->copyWith(std::nullopt, edited.color, std::nullopt);
    next.erase(current);
    next.push_back(std::move(moved));
    publish(std::move(next));
}

void GraphLimitEditorController::cancelLimitBeingEdited()
{
    m_limitBeingEdited.reset();
}

void GraphLimitEditorController::publish(std::vector<GraphLimit> limits)
{
    // Stored before the signal, so listeners already read the new list. The callback gets the
    // local list, which stays intact even if the host calls setLimits from within it.
    m_limits = limits;
    emit stateChanged();
    if (m_onChanged)
        m_onChanged(limits);
}

bool GraphLimitEditorController::isValidIndex(int index) const
{
    // The size is cast to int to keep the comparison signed. With an empty list no index is valid.
    return index >= 0 && index < static_cast<int>(m_limits.size());
}

} // namespace tavrolo::metric_picker
