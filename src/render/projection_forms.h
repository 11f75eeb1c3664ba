// The forms of ProjectFaces' vertex projection, which give the same table entries: eight
// vertices at a time (portable) and sixteen at a time on processors with AVX2 (x86-64 only).
#pragma once

namespace Renderer {

enum class TProjectionForm { Portable, Avx2 };

// Whether this processor can run TProjectionForm::Avx2.
bool HasAvx2Projection();

// The form ProjectFaces runs: AVX2 where the processor has it. Tests set it to compare forms.
extern TProjectionForm ProjectionForm;

}  // namespace Renderer
