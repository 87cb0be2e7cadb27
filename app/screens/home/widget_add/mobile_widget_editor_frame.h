#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace tavrolo::home_widget_add {

/// What the phone editor frame shows; the frame takes the views.
struct MobileWidgetEditorFrameInputs
{
    QWidget *header = nullptr;
    /// The live preview built for a height; none: no preview, and nothing ever folds.
    std::function<QWidget *(double height)> previewBuilder{};
    double previewHeight = 260.0;
    QWidget *content = nullptr;
    /// The content's scrolling area whose vertical moves fold the preview; none: the content
    /// itself when it is one. Scrolling areas nested in it do not count.
    QAbstractScrollArea *scroll = nullptr;
    QWidget *primaryButton = nullptr;
    /// A change of it between two settings unfolds the preview.
    std::optional<int> resetKey{};
};

/// The phone layout of the widget editor: a header, the live preview, the editing content and
/// one action button at the bottom. The preview folds into a bar while the content is
/// scrolled down or the on-screen keyboard is up, and opens large in a sheet when tapped.
class MobileWidgetEditorFrame final : public QWidget
{
    Q_OBJECT

public:
    /// keyboardInset: the on-screen keyboard's height over the window's bottom (0 on the
    /// desktop, which has none).
    explicit MobileWidgetEditorFrame(std::function<int()> keyboardInset = {},
                                     QWidget *parent = nullptr);

    /// Replaces every view with the given ones.
    void setInputs(MobileWidgetEditorFrameInputs inputs);

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// Whether the preview shows as its bar now (the flag or the keyboard).
    [[nodiscard]] bool showsFolded() const;

    /// The keyboard came up or went away.
    void keyboardInsetChanged();

    /// Folds the inline preview, then opens it large in a bottom sheet.
    void openFullPreview();

    /// The box of the inline preview, or null without a preview builder.
    [[nodiscard]] QWidget *previewArea() const { return m_previewArea; }

private:
    void onScroll();
    void setCollapsed(bool collapsed);
    void syncPreview(bool animate);
    [[nodiscard]] QWidget *makePreviewArea();
    [[nodiscard]] QWidget *makeFoldedBar();

    std::function<int()> m_keyboardInset;
    MobileWidgetEditorFrameInputs m_inputs;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_previewArea;
    QPointer<QWidget> m_expanded;
    QPointer<QWidget> m_folded;
    QPointer<QWidget> m_buttonRow;
    QVariantAnimation *m_heightAnimation = nullptr;
    bool m_collapsed = false;
    bool m_hasInputs = false;
};

} // namespace tavrolo::home_widget_add
