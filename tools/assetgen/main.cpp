#include <cstdio>

int main() {
    std::fprintf(stderr, "veskaria-assetgen: nothing generated yet\n");
    return 0;
}
