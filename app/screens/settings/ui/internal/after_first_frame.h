#pragma once

#include <QWidget>

#include <functional>

namespace tavrolo::settings_ui::internal {

/// Holds the place of a costly block and builds it one turn after its first frame was painted,
/// so the page around it appears at once.
class AfterFirstFrame final : public QWidget
{
public:
    AfterFirstFrame(std::function<QWidget *()> build,
                    int reservedHeight,
                    QWidget *parent = nullptr);

    /// The built block; null until then.
    [[nodiscard]] QWidget *block() const { return m_block; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildNow();

    std::function<QWidget *()> m_build;
    QWidget *m_block = nullptr;
    bool m_queued = false;
};

} // namespace tavrolo::settings_ui::internal
