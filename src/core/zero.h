// Most game globals start the program at zero: the reset functions list them once, here.
#pragma once

#include <initializer_list>

inline void zeroAll(std::initializer_list<int *> values) {
    for (int *v : values)
        *v = 0;
}
