#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/HeapCounter.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

// Counted for `strondel bench`; the array and nothrow forms route through these in the standard
// library. One relaxed increment per allocation.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    app::HeapCounter::Install(&g_allocations);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return app::AppMain::Run(arguments, std::cout, std::cerr);
}
