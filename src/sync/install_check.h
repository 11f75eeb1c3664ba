// The install check through the multiplex interrupt, shared by both clients.
#pragma once

#include "dvt_record/dvt_info.h"
#include "pc/memory.h"

namespace dvt_detail {

// Raises INT 2Fh with the check's registers. When AX, BX and CX all come back with a present
// player's reply, stores ES:DI in `app_id` and the far pointer found just before the identifier
// in `info`, and returns true; otherwise touches neither and returns false.
bool install_check(pc::FarPtr& app_id, pc::FarPtr& info);

// A far pointer field of the record, read afresh (offset word, then segment word).
pc::FarPtr load_far_pointer(const TFarPointer& field);

}  // namespace dvt_detail
