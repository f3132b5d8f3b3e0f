// The random letters that make every resolver request unique.
#pragma once
#include <string>

namespace starsail {

// An integer in [low, high] from the processor's cycle counter; 0 when high < low.
int randomInRange(int low, int high);

// `count` ASCII letters: lower case for letterCase 0, upper case for 1, each picked at random
// for any other value.
std::string randomLetters(int count, int letterCase = 0);

}  // namespace starsail
