// Number texts shared by the whole program: reading (number_parse.h), writing (number_format.h)
// and rounding (number_rounding.h). A file that needs one of them may include it alone.
#pragma once

#include "document/number_format.h"
#include "document/number_parse.h"
#include "document/number_rounding.h"
