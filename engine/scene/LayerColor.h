// LayerColor lives with Layer.
#pragma once

#include "engine/scene/Layer.h"
