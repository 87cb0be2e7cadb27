#pragma once

#include "ui_kit/content_widgets/tavrolo_data_table_inputs.h"

#include <QPoint>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QTableView;
class QTimer;
class QVariantAnimation;

namespace tavrolo::content_widgets {

namespace internal {
class DataTableModel;
class DataTableHeader;
} // namespace internal

/// The table of query rows: a date column, one column per metric key, the tags and, on wide
/// windows, a row-menu column. Header taps sort the caller's row list in place; rows open their
/// menu on right click or the menu button and come in one after another when shown.
class TavroloDataTable final : public QWidget
{
    Q_OBJECT

public:
    explicit TavroloDataTable(TavroloDataTableInputs inputs, QWidget *parent = nullptr);
    ~TavroloDataTable() override;

    /// New inputs without a new view: the scroll position stays and the rows do not come in
    /// again; the sort and an open row menu's tint end.
    void setInputs(TavroloDataTableInputs inputs);

    /// Sorts by the section as a header tap does; false when it is not sortable.
    bool sortBySection(int section, bool ascending);

    [[nodiscard]] std::optional<int> sortColumn() const;
    [[nodiscard]] bool sortAscending() const;
    /// The id of the row whose menu is open.
    [[nodiscard]] std::optional<QString> menuRowId() const;

    [[nodiscard]] QTableView *view() const { return m_view; }

    /// Opens the row's menu at a global position (none: the phone's bottom sheet), tinting the
    /// row while it is open.
    QCoro::Task<void> openRowMenu(int row, std::optional<QPoint> globalPosition);

    /// A long press on the row: its long-press callback when given, else its menu (at the last
    /// pointer-down on wide windows).
    void longPressRow(int row);

    /// Restarts the rows' entrance from hidden.
    void replayEntrance();

    /// Row i's entrance value now (0 hidden, 1 at rest).
    [[nodiscard]] double entranceOf(int row) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyShape();
    void onHeaderClicked(int section);
    void onCellClicked(const QModelIndex &index);
    void onCellDoubleClicked(const QModelIndex &index);
    void forwardOverscroll(int delta);
    /// Ticks or unticks the row's id through the caller's callback.
    void toggleRow(int row);
    /// A pointing hand over a tick that can be toggled.
    void showPointerOver(QPoint position);
    [[nodiscard]] bool isMobile() const;
    void startLongPress(const QMouseEvent &press);

    internal::DataTableModel *m_model;
    internal::DataTableHeader *m_header;
    QTableView *m_view;
    QVariantAnimation *m_entrance;
    std::optional<QPoint> m_lastPointerDown;
    QTimer *m_longPress;
    int m_pressedRow = -1;
    bool m_longPressFired = false;
};

} // namespace tavrolo::content_widgets
