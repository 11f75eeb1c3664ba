// Everything the torus programs use of the vector renderer.
#pragma once

#include "render/build_constants.h"
#include "render/depth_order.h"
#include "render/faces.h"
#include "render/triangle_fill.h"
#include "render/trig_tables.h"
#include "render/vga_helpers.h"
