#pragma once

#include "navigation/command_palette_controller.h"
#include "navigation/command_palette_rules.h"

#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QLineEdit;
class QListView;
class QVariantAnimation;

namespace tavrolo::kit {
class SurfaceOutcome;
class SurfaceShadow;
} // namespace tavrolo::kit

namespace tavrolo::navigation {

class CommandListModel;

/// The palette's surface: the search field over the list of shown commands. The wide form is
/// a framed panel that takes the keys (Up and Down wrap, Enter runs; held-key repeats are
/// ignored); the narrow form sits in a page sheet and is tapped. Closing runs through the
/// controller's onClose.
class CommandPaletteView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto searchHint = "Search, ask or type a command";

    CommandPaletteView(std::unique_ptr<CommandPaletteController> controller,
                       bool narrow,
                       QWidget *parent = nullptr);
    ~CommandPaletteView() override;

    [[nodiscard]] CommandPaletteController &controller() { return *m_controller; }

    [[nodiscard]] QLineEdit *searchField() const { return m_search; }

    [[nodiscard]] QListView *list() const { return m_list; }

    /// The wide panel's distance from its place while it comes in; 0 once it is in.
    [[nodiscard]] double entranceOffset() const { return m_entrance.offsetY; }

    [[nodiscard]] bool isEntering() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void followSelection();
    void startEntrance();
    void applyEntrance(double run);

    std::unique_ptr<CommandPaletteController> m_controller;
    bool m_narrow;
    QLineEdit *m_search;
    QListView *m_list;
    CommandListModel *m_model;
    PaletteEntrance m_entrance{};
    QVariantAnimation *m_entranceRun = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    kit::SurfaceShadow *m_shadow = nullptr;
};

/// Shows the view over the context's window: centred panel when wide (placed where its
/// entrance puts it), page sheet when narrow.
std::shared_ptr<kit::SurfaceOutcome>
openCommandPaletteSurface(QWidget *context, CommandPaletteView *view, bool narrow);

} // namespace tavrolo::navigation
