#include "worldfixture.h"
