// Payloads on the fake machine: the files the native build produced, plus per-test overrides.
#pragma once
#include <string>
#include <string_view>

namespace starsail::fake {

void setPayload(std::string_view name, std::string bytes);
void removePayload(std::string_view name);  // the build then carries none of that name
void resetPayloads();

}  // namespace starsail::fake
