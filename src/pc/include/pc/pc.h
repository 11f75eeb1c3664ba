// Everything the system's programs use of the stand-in PC.
#pragma once

#include "pc/console.h"
#include "pc/display.h"
#include "pc/dos.h"
#include "pc/fixed_width.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/random.h"
#include "pc/regs.h"
#include "pc/shared.h"
#include "pc/time.h"
