#pragma once

#include "data/database/database_fwd.h"
#include "data/database/route_sections_table.h"

#include <QColor>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::routes {

class SectionDetailController;
class SectionTrendChart;

/// The page of one route section: distance, climb and number of efforts, the trend of the
/// efforts, a comparison of chosen efforts and every effort with the medals of the three
/// fastest. It only reads.
class SectionDetailPage final : public QWidget
{
    Q_OBJECT

public:
    /// Reads the efforts from `database`, the registered relational database when null.
    SectionDetailPage(database::RouteSection section,
                      QString routeName,
                      QColor color,
                      std::shared_ptr<database::TavroloDatabase> database = nullptr,
                      QWidget *parent = nullptr);
    ~SectionDetailPage() override;

    [[nodiscard]] SectionDetailController &controller() const { return *m_controller; }

    [[nodiscard]] SectionTrendChart *trendChart() const { return m_trend; }

private:
    void sync();
    void buildLoaded();
    void rebuildComparison();

    QString m_routeName;
    QColor m_color;
    std::unique_ptr<SectionDetailController> m_controller;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_comparison = nullptr;
    QVBoxLayout *m_comparisonLayout = nullptr;
    SectionTrendChart *m_trend = nullptr;
    bool m_built = false;
};

} // namespace tavrolo::routes
