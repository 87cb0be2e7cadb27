#pragma once

#include "screens/custom_scripting/ui/json_tree_rows.h"

#include <QHash>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace tavrolo::custom_scripting_ui {

/// The result of a test run as a collapsible tree under its title ("Script Result" unless
/// given): the visible rows are built again from the value and one expansion map on every
/// change, so nodes of one key and depth open and close together, and painted in one view.
/// Clicking a node's row toggles it.
class JsonTreeWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit JsonTreeWidget(QWidget *parent = nullptr);
    explicit JsonTreeWidget(const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;

    /// Opens the root node, so that its entries show without a click.
    void expandRoot();

    /// Keeps the expansion of the keys the new value still has.
    void setValue(nlohmann::ordered_json value);

    [[nodiscard]] const std::vector<JsonTreeRow> &rows() const { return m_rows; }

    void toggle(const QString &stateKey);

    /// The colour a value of the kind is shown in.
    [[nodiscard]] static QColor colorOf(JsonValueKind kind);

private:
    void rebuild();

    nlohmann::ordered_json m_value;
    QHash<QString, bool> m_expanded;
    std::vector<JsonTreeRow> m_rows;
    QWidget *m_rowsView = nullptr;
    QString m_title;
};

} // namespace tavrolo::custom_scripting_ui
