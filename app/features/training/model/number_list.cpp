#include "features/training/model/number_list.h"

namespace tavrolo::training {

double calculatePaceFromSpeed(double speed)
{
    return speed > 0.0 ? 1000.0 / speed : 0.0;
}

} // namespace tavrolo::training
