/*
 * Runs deviceDisplayName() over a table of maker and product texts and compares the name it gives,
 * where an empty optional means that there is nothing to show.
 */
#include "features/training/model/display_names.h"

#include "features/training/model/device.h"

#include <gtest/gtest.h>

namespace tavrolo::training {
namespace {

TEST(DisplayNamesTest, DevicesReadAsTheProductUnderItsMaker)
{
    struct Case
    {
        const char *manufacturer;
        const char *product;
        std::optional<QString> shown;
    };

    // A coded product is spelled out after its maker, so fr945 becomes Forerunner 945. A bare
    // number reads as "device 1901", but only under a known maker. An unknown product leaves the
    // maker alone, and "Vantage V2" is shown without its maker.
    const Case cases[] = {
        {"garmin", "GarminProduct.fenix5", QStringLiteral("Garmin Fenix 5")},
        {"garmin", "GarminProduct.edge810", QStringLiteral("Garmin Edge 810")},
        {"garmin", "GarminProduct.fr945", QStringLiteral("Garmin Forerunner 945")},
        {"garmin", "GarminProduct.fenix5xPlus", QStringLiteral("Garmin Fenix 5X Plus")},
        {"garmin", "GarminProduct.fr310xt", QStringLiteral("Garmin Forerunner 310XT")},
        {"garmin", "1901", QStringLiteral("Garmin device 1901")},
        {"unknown", "1901", std::nullopt},
        {"polar", "unknown", QStringLiteral("Polar")},
        {"polar", "Vantage V2", QStringLiteral("Vantage V2")},
        {"unknown", "unknown", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case &c : cases) {
        const Device device(DeviceFields{.manufacturer = QString::fromLatin1(c.manufacturer),
                                         .product = QString::fromLatin1(c.product)});
        EXPECT_EQ(deviceDisplayName(device), c.shown) << c.manufacturer << ' ' << c.product;
    }
}

} // namespace
} // namespace tavrolo::training
