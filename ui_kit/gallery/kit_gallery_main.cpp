// The kit gallery: every kit component in one window, in the light and the dark theme.
#include "runtime/service_registry.h"
#include "ui_kit/gallery/kit_gallery.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    auto &registry = tavrolo::runtime::ServiceRegistry::instance();
    registry.put<tavrolo::kit::ThemeService>(std::make_shared<tavrolo::kit::ThemeService>(false));
    tavrolo::gallery::KitGallery gallery;
    gallery.setWindowTitle(QStringLiteral("Tavrolo kit gallery"));
    gallery.resize(1100, 900);
    gallery.show();
    const int result = QApplication::exec();
    registry.deleteAll();
    return result;
}
