#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace tavrolo::kit {

/// Shows one content widget at its full size; a new content fades in over the old one, which
/// fades out and is deleted at the end (at once under reduced motion).
class ContentCrossFade final : public QWidget
{
    Q_OBJECT

public:
    explicit ContentCrossFade(QWidget *parent = nullptr);

    [[nodiscard]] QWidget *current() const { return m_current; }

    /// Takes the content; the switch is immediate with animate false or without an old content.
    void setCurrent(QWidget *content, bool animate = true);

    /// Ends a running switch at once: the leaving content goes now.
    void settle();

    /// 0 at the start of a switch, 1 when none runs.
    [[nodiscard]] double progress() const { return m_progress; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(double progress);
    void finish();

    QPointer<QWidget> m_current;
    QPointer<QWidget> m_leaving;
    QVariantAnimation *m_animation;
    double m_progress = 1.0;
};

} // namespace tavrolo::kit
