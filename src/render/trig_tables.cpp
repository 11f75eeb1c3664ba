#include "render/trig_tables.h"

#include <cmath>

namespace Renderer {

std::int16_t SinTable[kTableSize];
std::int16_t CosTable[kTableSize];

void BuildSinTables() {
  // Extended precision throughout (long double is the 80-bit x87 format on x86-64); the
  // conversion to an integer truncates toward zero.
  const long double unit = 2.0L * 3.14159265358979323846264338327950288L / (kTableSize - 1);
  for (int i = 0; i < kTableSize; ++i) {
    const long double theta = static_cast<long double>(i) * unit;
    SinTable[i] = static_cast<std::int16_t>(static_cast<long>(256.0L * std::sin(theta)));
    CosTable[i] = static_cast<std::int16_t>(static_cast<long>(256.0L * std::cos(theta)));
  }
}

void InitRenderer() {
  BuildSinTables();
}

namespace {
// The unit's initialisation: the tables are filled before the program's own code runs.
[[maybe_unused]] const bool kTablesReady = (InitRenderer(), true);
}  // namespace

}  // namespace Renderer
