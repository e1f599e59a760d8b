// A planted include against the layer order: the field must not reach up into the stages.
#pragma once

#include "core/pools.h"
#include "stages/stage.h"
