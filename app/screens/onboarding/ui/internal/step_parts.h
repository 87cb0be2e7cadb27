#pragma once

#include "l10n/app_localizations.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavrolo::onboarding {
class OnboardingController;
}

namespace tavrolo::kit {
struct TextStyle;
}

namespace tavrolo::onboarding::ui::internal {

/// A holder of one child at a time; a replaced child goes on the next turn, so a button may
/// replace the view it lies in from its own press.
class Slot final : public QWidget
{
    Q_OBJECT

public:
    explicit Slot(QWidget *parent = nullptr);

    void set(QWidget *child);

    [[nodiscard]] QWidget *child() const { return m_child; }

private:
    QWidget *m_child = nullptr;
};

/// A step view: its body rebuilt from the controller on each of its changes.
class StepView : public QWidget
{
    Q_OBJECT

public:
    /// How the body fills the step, edge to edge: scrolled as a whole, or as it is (a body
    /// that scrolls a part of its own).
    enum class Body { Scrolled, Fixed };

    StepView(OnboardingController *controller, Body body, QWidget *parent);

    virtual void sync() = 0;

protected:
    OnboardingController *m_controller;
    Slot *m_body;
};

/// A frameless scroll area whose widget `inner` takes its width.
QScrollArea *framelessScrollArea(QWidget *inner, QWidget *parent);

/// A label in the style and colour, wrapped; `centred` aligns it in the middle.
QLabel *styledLabel(const QString &text,
                    const kit::TextStyle &style,
                    const QColor &color,
                    bool centred,
                    QWidget *parent);

/// A step's title: bold, centred and wrapped, in the surface's text colour.
QLabel *stepTitle(const QString &text, QWidget *parent);

/// The step's bold centred title and muted centred subtitle, named "onboardingTitle" and
/// "onboardingSubtitle".
void addTitleAndSubtitle(QVBoxLayout *layout,
                         const QString &title,
                         const QString &subtitle,
                         QWidget *parent);

/// The fixed text that follows a failed finish, in the error colour.
QLabel *finishErrorLabel(QWidget *parent);

/// A rounded box that calls `onTap` on a click while enabled.
class TapCard final : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        QColor fill;
        QColor border;
        double borderWidth = 1.0;
        double radius = 12.0;
    };

    TapCard(Look look, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool isTappable() const { return m_tappable; }

    void setTappable(bool tappable) { m_tappable = tappable; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look m_look;
    std::function<void()> m_onTap;
    bool m_tappable = true;
};

/// A painted radio mark: a ring, filled in the middle when selected.
class RadioMark final : public QWidget
{
    Q_OBJECT

public:
    RadioMark(bool selected, bool enabled, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
    std::function<void()> m_onTap;
};

/// The application's localizations, English when none is set.
[[nodiscard]] l10n::AppLocalizations activeLocalizations();

} // namespace tavrolo::onboarding::ui::internal
