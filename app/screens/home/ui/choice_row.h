#pragma once

#include "ui_kit/kit/tap_area.h"

#include <functional>

namespace tavrolo::home {

/// A row of one-of-many choices: a painted radio mark, a bold title and a quieter line; tapped
/// anywhere it reports itself chosen. The chosen row is highlighted when asked.
class ChoiceRow final : public kit::TapArea
{
    Q_OBJECT

public:
    ChoiceRow(const QString &title,
              const QString &line,
              bool chosen,
              bool highlightChosen,
              std::function<void()> onChosen,
              QWidget *parent = nullptr);

    [[nodiscard]] bool isChosen() const { return m_chosen; }

    void setChosen(bool chosen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_chosen;
    bool m_highlightChosen;
};

} // namespace tavrolo::home
