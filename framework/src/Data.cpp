#include <lvr/Data.h>
