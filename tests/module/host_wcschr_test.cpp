// The host's kvt_wcschr decides every class membership the scanners ask about. It compares many units at
// once from aligned blocks, so it is checked at every alignment and length, next to a page it must not touch.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "host_text.h"

namespace {

// A writable page followed by an inaccessible one: a string placed at the end of the first would fault on
// any read past the page.
class GuardedPage {
  public:
    GuardedPage() {
        size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void* p = mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<char*>(p);
        if (mprotect(base_ + size_, size_, PROT_NONE) != 0) {
            munmap(base_, 2 * size_);
            base_ = nullptr;
        }
    }
    ~GuardedPage() {
        if (base_ != nullptr) munmap(base_, 2 * size_);
    }
    bool ok() const { return base_ != nullptr; }
    // Room for `units` units and the terminator, ending exactly at the guard page.
    char16_t* tail(size_t units) { return reinterpret_cast<char16_t*>(base_ + size_) - (units + 1); }
    char16_t* at(size_t byteOffset) { return reinterpret_cast<char16_t*>(base_ + byteOffset); }

  private:
    char* base_ = nullptr;
    size_t size_ = 0;
};

// Members 'A', 'B', ... with one high unit whose low byte equals 'A'.
void fill(char16_t* s, size_t length) {
    for (size_t i = 0; i < length; ++i) s[i] = static_cast<char16_t>(i == 5 ? 0x2041 : u'A' + i);
    s[length] = 0;
}

void checkEveryQuery(const char16_t* s, size_t length) {
    for (size_t i = 0; i < length; ++i)
        ASSERT_EQ(kvt_wcschr(s, s[i]), s + i) << "length " << length << " at " << i;
    // The terminator is found, as wcschr finds it.
    ASSERT_EQ(kvt_wcschr(s, 0), s + length) << "length " << length;
    // No member: below the first, past the last a string here can hold, sharing a low byte with members,
    // the high bit set.
    for (char16_t absent :
         {char16_t{u'@'}, char16_t{u'A' + 80}, char16_t{0x0141}, char16_t{0x4100}, char16_t{0xFFFF}})
        ASSERT_EQ(kvt_wcschr(s, absent), nullptr) << "length " << length << " unit " << int(absent);
}

TEST(HostWcschr, FindsMembersAtEveryAlignmentAndLength) {
    GuardedPage page;
    ASSERT_TRUE(page.ok());
    for (size_t offset = 0; offset < 64; offset += 2)
        for (size_t length = 0; length <= 80; ++length) {
            char16_t* s = page.at(256 + offset);
            fill(s, length);
            checkEveryQuery(s, length);
            // Units past the terminator are never matched.
            s[length + 1] = u'Z' + 1;
            ASSERT_EQ(kvt_wcschr(s, u'Z' + 1), length > 26 ? s + 26 : nullptr);
        }
}

TEST(HostWcschr, ReadsNothingPastThePageThatEndsTheString) {
    GuardedPage page;
    ASSERT_TRUE(page.ok());
    for (size_t length = 0; length <= 80; ++length) {
        char16_t* s = page.tail(length);
        fill(s, length);
        checkEveryQuery(s, length);
    }
}

TEST(HostWcschr, NullSetIsEmpty) {
    EXPECT_EQ(kvt_wcschr(nullptr, u'a'), nullptr);
    EXPECT_EQ(kvt_wcschr(nullptr, 0), nullptr);
}

}  // namespace
