// The show in its fixed order: start the music, then parts and pictures, each picture held until
// the song reaches its sequence position.
#include "seq/rundale.h"

#include "gfx/mcganew.h"
#include "pc/dos.h"
#include "seq/show_picture.h"
#include "sync/cdvt.h"

namespace Rundale {

void RunPart(const char* name) {
  pc::dos::exec(name);
}

void RunShow() {
  CDVT::DVT_Init();
  CDVT::DVT_CallPlayer(3);
  CDVT::DVT_CallPlayer(0);

  RunPart("astrell.exe");
  MCGANEW::start_MCGA();
  ShowPicture("presents.bmp", "Can't open presents.bmp\n");
  WaitForSeq(4);
  MCGANEW::finish_MCGA();

  RunPart("nimbro.exe");
  RunPart("quellan.exe");
  MCGANEW::start_MCGA();
  ShowPicture("munch.bmp", "Can't open munch.bmp\n");
  WaitForSeq(11);
  MCGANEW::finish_MCGA();

  RunPart("orbika.exe");
  RunPart("vespin.exe");
  MCGANEW::start_MCGA();
  ShowPicture("end.bmp", "Can't open end.bmp\n");
  WaitForSeq(25);
  MCGANEW::finish_MCGA();
}

}  // namespace Rundale
