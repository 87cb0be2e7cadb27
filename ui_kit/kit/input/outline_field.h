#pragma once

#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/text_style.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {

struct ThemeTokens;

namespace internal {
class LookFollower;
}

enum class FieldBorder { Outline, Underline };

/// How a field is drawn under one theme and form factor.
struct FieldLook
{
    QString label{};
    QString hint{};
    TextStyle labelStyle{};
    TextStyle hintStyle{};
    TextStyle inputStyle{};
    QColor disabledBorder{}; ///< the resting border, drawn while the editor is disabled
    QColor enabledBorder{};
    QColor focusedBorder{};
    FieldBorder border = FieldBorder::Outline;
    double paddingVertical = 8.0;
};

/// The painted frame around a QLineEdit or QPlainTextEdit: the label in the notch of the top
/// border, the hint while the text is empty, the error line under the box, an optional suffix
/// action at the end, and the resting, focused and error borders. The look is built again on
/// every theme or size-class change.
class OutlineField final : public QWidget
{
    Q_OBJECT

public:
    using LookBuilder = std::function<FieldLook(const ThemeTokens &, FormFactor)>;

    /// Takes the editor.
    OutlineField(QWidget *editor, LookBuilder look, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *editor() const { return m_editor; }

    [[nodiscard]] QString text() const;
    void setText(const QString &text);

    [[nodiscard]] const QString &errorText() const { return m_errorText; }

    void setErrorText(const QString &errorText);

    /// Takes the action; null removes it.
    void setSuffix(QWidget *suffix);

    [[nodiscard]] QWidget *suffix() const { return m_suffix; }

    /// Whether a press elsewhere in the window takes the focus from the editor.
    void setReleasesFocusOnOutsideTap(bool releases) { m_releasesFocus = releases; }

    [[nodiscard]] bool releasesFocusOnOutsideTap() const { return m_releasesFocus; }

    [[nodiscard]] FormFactor formFactor() const;

    [[nodiscard]] const FieldLook &look() const { return m_look; }

    /// The border as drawn now: its colour and pen width.
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] double borderWidth() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    /// The look or the error changed; owners that size the field read it again.
    void lookChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();
    void placeChildren();
    [[nodiscard]] bool isMultiLine() const;
    [[nodiscard]] double labelHeight() const;
    [[nodiscard]] double errorHeight() const;
    void paintBorder(QPainter &painter, const QRectF &border, const QRectF &label) const;

    QWidget *m_editor;
    LookBuilder m_lookBuilder;
    FieldLook m_look;
    QString m_errorText;
    QWidget *m_suffix = nullptr;
    bool m_releasesFocus = true;
    internal::LookFollower *m_follower;
};

} // namespace tavrolo::kit
