// The lower-case bitmap font of the titles: 5 x 9 cells (x-height rows 2-6, descenders 7-8),
// advancing 6 cells per letter.
#pragma once

#include <array>
#include <string_view>

namespace pictures {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;
constexpr int kGlyphAdvance = 6;

struct Glyph {
  char letter;
  std::array<std::string_view, kGlyphHeight> rows;  // '#' lit, '.' dark
};

inline constexpr std::array<Glyph, 13> kGlyphs = {{
    {'c', {".....", ".....", ".####", "#....", "#....", "#....", ".####", ".....", "....."}},
    {'d', {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####", ".....", "....."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    {'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#", ".....", "....."}},
    {'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."}},
    {'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#....", ".....", "....."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##.", ".....", "....."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#", ".....", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", ".....", "....."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

// Whether cell (col, row) of `letter` is lit; letters the font lacks are blank.
constexpr bool GlyphLit(char letter, int col, int row) {
  if (col < 0 || col >= kGlyphWidth || row < 0 || row >= kGlyphHeight) return false;
  for (const Glyph& g : kGlyphs) {
    if (g.letter == letter) return g.rows[row][col] == '#';
  }
  return false;
}

// Width in pixels of a line of text drawn with cells of `scale` pixels.
constexpr int TextWidth(std::string_view text, int scale) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

}  // namespace pictures
