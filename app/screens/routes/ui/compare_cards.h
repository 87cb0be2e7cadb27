#pragma once

#include "screens/routes/ui/section_compare.h"

#include <QWidget>

namespace tavrolo::routes {

/// The comparison of chosen efforts on one section: a scrolling row of 180-pixel cards, the
/// first the green baseline, or the hint while fewer than two are chosen. The formatter set
/// gives each screen its own value texts.
class CompareCards final : public QWidget
{
    Q_OBJECT

public:
    CompareCards(const std::vector<database::SectionEffort> &chosen,
                 const CompareFormatterSet &formatters,
                 QWidget *parent = nullptr);

    [[nodiscard]] const std::vector<CompareCardText> &cards() const { return m_cards; }

private:
    std::vector<CompareCardText> m_cards;
};

} // namespace tavrolo::routes
