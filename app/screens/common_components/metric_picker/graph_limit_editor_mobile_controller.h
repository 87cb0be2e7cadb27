#pragma once

#include "screens/common_components/metric_picker/graph_limit_editor_controller.h"

#include <QObject>

#include <map>

namespace tavrolo::metric_picker {

/// The limit editor of the narrow window's edit-metric sheet, without widgets. The list editing
/// is the wide editor's controller; this adds one open entry at a time with its own value text.
/// The open entry and the value texts follow a limit by its id, so removing or reordering other
/// limits never shows or edits the wrong one. Colours and types apply at once and the limit
/// keeps its place; every new limit starts blue accent and "lessThan".
class GraphLimitEditorMobileController final : public QObject
{
    Q_OBJECT

public:
    GraphLimitEditorMobileController(
        std::vector<GraphLimit> limits,
        GraphLimitEditorController::ChangeCallback onChanged,
        std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
        QObject *parent = nullptr);

    /// The list editing shared with the wide editor: the new limit's value, type, colour, error.
    [[nodiscard]] GraphLimitEditorController &list() { return *m_list; }

    [[nodiscard]] const GraphLimitEditorController &list() const { return *m_list; }

    [[nodiscard]] const std::vector<GraphLimit> &limits() const { return m_list->limits(); }

    /// The sheet's current list; entries of limits that went are dropped.
    void setLimits(std::vector<GraphLimit> limits);

    /// The id of the limit whose editing rows are open.
    [[nodiscard]] const std::optional<QString> &openId() const { return m_openId; }

    /// Opens the limit's editing rows, or closes them when they are the open ones.
    void toggleOpen(const QString &id);

    /// The value text of an opened limit: what was typed, else the limit's value.
    [[nodiscard]] QString rowText(const QString &id) const;

    /// A typed value of an existing limit: applied 500 ms after the last non-empty text.
    void editValue(const QString &id, const QString &text);
    void changeType(const QString &id, LimitType type);
    void changeColor(const QString &id, ArgbColor color);
    void removeLimit(const QString &id);

signals:
    void stateChanged();

private:
    [[nodiscard]] int indexOf(const QString &id) const;
    void dropGoneEntries();

    GraphLimitEditorController *m_list;
    std::optional<QString> m_openId;
    std::map<QString, QString> m_rowTexts;
};

} // namespace tavrolo::metric_picker
