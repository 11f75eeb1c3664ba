// The four default pictures of the show.
#pragma once

#include "picture.h"

namespace pictures {

Picture MakePresents();  // a nebula, stars and a planet's edge under the title "presents"
Picture MakeMunch();     // a round muncher eating its way along a row of dots, on plasma
Picture MakeEnd();       // a striped sun setting behind mountains over water: "the end"
Picture MakeCaldur();    // upper half: a ringed planet; lower half: spheres on a checker floor

// Shared by the pictures: a star field in `count` entries from `first`, dark to white.
void Stars(Picture& picture, int first, int count, int top, int bottom, int number, unsigned seed);

}  // namespace pictures
