#include "features/planning/ui/template_sidebar.h"
