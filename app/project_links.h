// Where users find the project and write to it; the About box shows and opens these.
#pragma once

namespace kelvaro {

inline constexpr const char* kProjectHomePage = "https://kelvaro.example.org/";
inline constexpr const char* kProjectContactAddress = "kelvaro@example.org";

}  // namespace kelvaro
