// What the browser toolchain (Debian's emscripten 3.1.6) needs before any source of the browser
// build: std::bit_cast, which its C++ library lacks, and <emscripten.h> ahead of libxmp's header,
// which includes it inside extern "C" where its C++ templates cannot be.
#pragma once

#ifdef __cplusplus
#include <emscripten.h>
#endif

#ifdef __cplusplus
#include <version>
#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
