#pragma once

#include "runtime/runtime_fwd.h"

#include <QString>
#include <QWidget>

class QResizeEvent;
class QVBoxLayout;

namespace tavrolo::activity_ui {

/// A scrolling detail page of one day or night whose AI analysis opens in place and which has
/// a narrow form for narrow windows: it builds its content again whenever either changes.
class DayDetailsPage : public QWidget
{
    Q_OBJECT

public:
    [[nodiscard]] bool isAnalysisOpen() const { return m_analysisOpen; }

    /// Whether the page is laid out for a narrow window.
    [[nodiscard]] bool isNarrow() const { return m_narrow; }

    void setAnalysisOpen(bool open);

protected:
    /// The page's scroll area is named `scrollName`; the page narrow when its parent is.
    DayDetailsPage(runtime::ServiceRegistry &registry, QString scrollName, QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;

    /// Replaces the shown content with a newly built one.
    void rebuild();

    /// What the scroll area shows, built for the current width and analysis state.
    [[nodiscard]] virtual QWidget *buildScrolledContent() = 0;

    runtime::ServiceRegistry &m_registry;
    bool m_analysisOpen = false;
    bool m_narrow = false;

private:
    QString m_scrollName;
    QVBoxLayout *m_layout;
    QWidget *m_page = nullptr;
};

} // namespace tavrolo::activity_ui
