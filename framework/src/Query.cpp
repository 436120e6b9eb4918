#include <lvr/Query.h>
