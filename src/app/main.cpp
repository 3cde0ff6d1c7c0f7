#include <cstdio>

int main() {
    std::puts("strondel");
    return 0;
}
