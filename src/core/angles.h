// Angles in radians (y down, so DOWN points at the bottom of the screen), written with the game's
// truncated pi. Each value is the exact literal the patterns were tuned with: a fraction computed
// here from PI could differ in its last bit and move every bullet that uses it.
#pragma once

constexpr double PI = 3.141592;
constexpr double TWO_PI = 6.283184;
constexpr double DOWN = 1.570796;        // pi / 2
constexpr double UP = 4.712388000000001; // 3 pi / 2
constexpr double LEFT = PI;
constexpr double PI_3 = 1.0471973333333333;   // pi / 3: down and to the right
constexpr double PI_2_3 = 2.0943946666666666; // 2 pi / 3: down and to the left
constexpr double PI_4_3 = 4.188789333333333;  // 4 pi / 3
constexpr double PI_4 = 0.785398;
constexpr double PI_5 = 0.6283184;
constexpr double PI_6 = 0.5235986666666667;
constexpr double PI_8 = 0.392699;
constexpr double PI_10 = 0.3141592;
constexpr double PI_16 = 0.1963495;
constexpr double PI_20 = 0.1570796;
constexpr double PI_50 = 0.06283184;
constexpr double PI_100 = 0.03141592;
constexpr double PI_200 = 0.01570796;
constexpr double PI_300 = 0.010471973333333334;
constexpr double PI_60 = 0.05235986666666667;
constexpr double TWO_PI_15 = 0.41887893333333337;
constexpr double TWO_PI_30 = 0.20943946666666668;
constexpr double FOUR_PI = 12.566368;

constexpr double DOWN_RIGHT = PI_3;
constexpr double DOWN_LEFT = PI_2_3;
