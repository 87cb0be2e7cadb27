#pragma once

#include <QWidget>

class QLabel;
class QScrollArea;

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::routes {

class RouteEditorController;

/// The route editor's waypoint list: header with the move and delete buttons, the hint, and one
/// row per waypoint; it reads the controller and keeps nothing.
class RouteWaypointPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit RouteWaypointPanel(RouteEditorController &editor, QWidget *parent = nullptr);

    /// Reads the controller again.
    void sync();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RouteEditorController &m_editor;
    kit::TavroloIconButton *m_earlier;
    kit::TavroloIconButton *m_later;
    kit::TavroloIconButton *m_delete;
    QLabel *m_empty;
    QScrollArea *m_scroll;
    /// The painted rows.
    QWidget *m_list;
};

} // namespace tavrolo::routes
