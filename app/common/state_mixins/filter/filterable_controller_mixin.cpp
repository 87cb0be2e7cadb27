#include "common/state_mixins/filter/filterable_controller_mixin.h"
