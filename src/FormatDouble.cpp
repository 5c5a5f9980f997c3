#include "FormatDouble.h"
