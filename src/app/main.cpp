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

// Counted for `strondel bench`: one relaxed increment per allocation. Every plain, array and
// nothrow form is replaced, so a sanitizer's own allocator never frees what these took (the
// aligned forms stay the library's, new and delete alike).
namespace {
void* Allocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

int main(int argc, char** argv) {
    app::HeapCounter::Install(&g_allocations);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return app::AppMain::Run(arguments, std::cout, std::cerr);
}
