#include "features/home/home_page_controller.h"

namespace tavrolo::home {

HomePageController::~HomePageController() = default;

} // namespace tavrolo::home
