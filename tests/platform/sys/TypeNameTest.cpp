// Type names for log lines: the compiler's mangled name turned back into source form, or kept as it is.

#include "platform/sys/TypeName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Local {
    void Method(int) {}
};

TEST(TypeName, ReadsMangledNamesBackAndKeepsOtherTexts) {
    EXPECT_EQ(plat::TypeName(typeid(int)), "int");
    EXPECT_EQ(plat::TypeName(typeid(std::vector<int>)), "std::vector<int, std::allocator<int> >");
    EXPECT_EQ(plat::TypeName(typeid(&Local::Method)), "void ((anonymous namespace)::Local::*)(int)");
    // Not a mangled name: handed back unchanged rather than lost.
    EXPECT_EQ(plat::TypeName("not a mangled name"), "not a mangled name");
    EXPECT_EQ(plat::TypeName(""), "");
}

} // namespace
