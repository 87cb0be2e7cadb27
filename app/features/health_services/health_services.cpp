#include "features/health_services/health_services.h"
