#include "features/home/abstract_home_page_controller.h"

namespace tavrolo::home {

AbstractHomePageController::~AbstractHomePageController() = default;

} // namespace tavrolo::home
