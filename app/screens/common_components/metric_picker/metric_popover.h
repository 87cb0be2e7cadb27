#pragma once

#include <QPointer>
#include <QWidget>

class QListView;
class QStackedWidget;
class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloDenseTextField;
}

namespace tavrolo::metric_picker {

class MetricDropdownController;

/// The popover of the metric dropdown: search field, recent tiles, the grouped list (or its
/// empty state) and, on a wide window, the hovered description.
class MetricPopover final : public QWidget
{
    Q_OBJECT

public:
    MetricPopover(MetricDropdownController *controller, bool wide, QWidget *parent = nullptr);

    [[nodiscard]] QListView *list() const { return m_list; }

    [[nodiscard]] kit::TavroloDenseTextField *searchField() const { return m_search; }

    /// Jumps the list to an offset once it is laid out.
    void scrollListTo(int offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncState();
    void rebuildRecents();

    QPointer<MetricDropdownController> m_controller;
    bool m_wide;
    kit::TavroloDenseTextField *m_search;
    QWidget *m_recents;
    QVBoxLayout *m_recentsLayout;
    QStackedWidget *m_body;
    QListView *m_list;
    QWidget *m_empty = nullptr;
    QLabel *m_description = nullptr;
    QStringList m_shownRecents;
};

} // namespace tavrolo::metric_picker
