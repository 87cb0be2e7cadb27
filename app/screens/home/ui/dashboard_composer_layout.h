#pragma once

#include "features/home/ai_composer_notifier.h"
#include "ui_kit/kit/overlay/modal_barrier.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavrolo::home {

/// The dashboard with the AI side panel at its right edge: beside it (split), or over it
/// behind a dimming barrier (overlay). The panel is made when the composer leaves the bottom
/// and dropped once it has slid out.
class DashboardComposerLayout final : public QWidget
{
    Q_OBJECT

public:
    DashboardComposerLayout(AiComposerNotifier &composer,
                            QWidget *dashboard,
                            std::function<QWidget *(QWidget *parent)> makePanel,
                            std::function<void()> dismiss,
                            QWidget *parent = nullptr);

    [[nodiscard]] QWidget *dashboard() const { return m_dashboard; }

    /// Null while the composer is docked at the bottom and the panel has slid out.
    [[nodiscard]] QWidget *panel() const { return m_panel; }

    [[nodiscard]] kit::ModalBarrier *barrier() const { return m_barrier; }

    /// Dismisses like a tap on the dimmed area (overlay only).
    void tapBarrier();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyPosition();
    void placeLayers();
    void finishSlide();

    AiComposerNotifier &m_composer;
    QWidget *m_dashboard;
    std::function<QWidget *(QWidget *parent)> m_makePanel;
    std::function<void()> m_dismiss;
    kit::ModalBarrier *m_barrier;
    QPointer<QWidget> m_panel;
    QVariantAnimation *m_slide;
    QVariantAnimation *m_dim;
    double m_t = 0;
};

} // namespace tavrolo::home
