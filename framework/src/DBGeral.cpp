#include <lvr/DBGeral.h>
