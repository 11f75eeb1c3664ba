// INT 2Fh: one resident program's answer, kept in the shared machine so every program sees it.
#include "bios/multiplex.h"

#include "machine/machine_object.h"

namespace pc {

namespace detail {
void multiplex(REGS& r, SREGS& segs) {
  auto& s = shared();
  if (!s.multiplex_installed.load(std::memory_order_acquire)) return;
  const MultiplexAnswer& a = s.multiplex;
  if (r.x.ax != a.match_ax || r.x.bx != a.match_bx || r.x.cx != a.match_cx) return;
  r.x.ax = a.reply_ax;
  r.x.bx = a.reply_bx;
  r.x.cx = a.reply_cx;
  segs.es = a.es_di.seg;
  r.x.di = a.es_di.off;
}
}  // namespace detail

void install_multiplex_answer(const MultiplexAnswer& answer) {
  auto& s = detail::shared();
  s.multiplex_installed.store(0);
  s.multiplex = answer;
  s.multiplex_installed.store(1, std::memory_order_release);
}

void remove_multiplex_answer() {
  detail::shared().multiplex_installed.store(0);
}

}  // namespace pc
