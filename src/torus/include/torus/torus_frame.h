// What both torus programs do alike: the palette ramps, the frame buffer, projecting the face
// table, the two shading rules and drawing a face as two triangles.
#pragma once

#include <cstdint>

#include "pc/memory.h"
#include "render/faces.h"

namespace TorusFrame {

inline constexpr std::uint32_t kFrameBufferBytes = 64000;

// The 64000-byte off-screen frame, allocated once from the heap.
extern pc::FarPtr FrameBuffer;

// Copper ramp into entries 0..63, then greys into 64..127, each in ascending order.
void LoadTorusPalette();
// Allocates FrameBuffer. When the heap cannot hold it, the program ends as the run-time ends
// on a heap overflow: a one-line report on standard error and exit code 203, the screen left
// as it is.
void AllocateFrameBuffer();
void FreeFrameBuffer();

// 63 - ((depth + 100) * 63) div 200 and 127 - ((depth + 100) * 63) div 200, in 16 bits:
// nearer is brighter.
std::int16_t TorusShade(std::int16_t depth);
std::int16_t RingColour(std::int16_t depth);

// How every frame starts: clears FrameBuffer, projects faces 1..count at the current angles
// and puts them in drawing order. The clear covers the rows the faces projected here last
// time could draw, so anything else that writes FrameBuffer must call MarkWholeFrameDrawn.
void ClearProjectAndSort(std::int16_t count);
// Makes the next clear cover the whole buffer.
void MarkWholeFrameDrawn();
// Face f as the triangles (Q0, Q1, Q2) and (Q0, Q3, Q2): Gouraud with one shade per vertex
// depth, or flat in colours c1 and c2.
void DrawTorusFace(std::uint8_t f);
void DrawFlatFace(std::uint8_t f, std::int16_t c1, std::int16_t c2);
// Copies the whole frame to video memory in one block.
void ShowFrame();

}  // namespace TorusFrame
