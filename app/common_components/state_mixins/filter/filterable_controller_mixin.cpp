#include "common_components/state_mixins/filter/filterable_controller_mixin.h"
