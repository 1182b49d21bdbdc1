// A warm finder allocates nothing: searches run every frame, so the open list, the grids
// and the caller's path keep their memory between searches. Counts every operator new of
// this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "level/path/BFSAPath.h"
#include "level/path/BFSAstarPath.h"
#include "level/path/BFSPointXY.h"

namespace {
std::atomic<long> gAllocations{0};  // test thread only; atomic so that gtest's threads are safe
}

// The replacements pair malloc with free; the compiler's pairing check cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The nothrow forms too (std::stable_sort's buffer uses them): every form that frees with
// free() must also allocate with malloc().
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Query {
    int sr, sc, er, ec;
};

TEST(PathAllocation, WarmSearchesAllocateNothing) {
    std::mt19937 rng(5);
    CollisionGrid level(13, std::vector<int32_t>(30, 0));
    for (auto& row : level)
        for (auto& v : row) v = rng() % 5 == 0 ? 1 : 0;
    CollisionGrid big(40, std::vector<int32_t>(50, 0));  // searches here reach the limit
    std::vector<Query> queries;
    for (int i = 0; i < 200; ++i)
        queries.push_back({int(rng() % 13), int(rng() % 30), int(rng() % 13), int(rng() % 30)});

    std::vector<_NODE> path;
    auto runAll = [&] {
        BFSAstarPath::getInstance()->seach_DFS_A(0, 0, 39, 49, big, path);
        BFSAPath::getInstance()->seach_DFS_A(0, 0, 39, 49, big, path);
        for (const Query& q : queries) {
            BFSAstarPath::getInstance()->seach_DFS_A(q.sr, q.sc, q.er, q.ec, level, path);
            BFSAPath::getInstance()->seach_DFS_A(q.sr, q.sc, q.er, q.ec, level, path);
            BFSPointXY::getInstance()->seach_DFS_A(q.sr, q.sc, q.er, q.ec, level, path);
        }
    };
    runAll();  // warms the finders and `path`
    const long before = gAllocations.load();
    runAll();
    EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
