// Counts every allocation of the test program, to show that lookups make none.
#include <atomic>
#include <cstdlib>
#include <new>

#include "BookTestSupport.h"

// Replacing the global allocation functions pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST_F(BookTest, LookupsAllocateNothing) {
    ASSERT_TRUE(book.build(random));
    const Mailbox positions[] = {positionAfter(""), positionAfter("f5"), positionAfter("f5 d6"),
                                 positionAfter("f5 d6 c3 d3 c4 f4")};
    const long before = allocations.load();
    Square answers = 0;
    for (int draw = 0; draw < 100; ++draw) {
        for (const Mailbox& position : positions) {
            answers += book.lookup(position.data(), BLACK, random) +
                       book.lookup(position.data(), WHITE, random);
        }
    }
    EXPECT_EQ(allocations.load(), before);
    EXPECT_NE(answers, 0);
}
