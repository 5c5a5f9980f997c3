#include "ColorConversions.h"
