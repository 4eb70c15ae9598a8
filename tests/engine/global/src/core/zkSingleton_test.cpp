// zkSingleton: one instance per type, kept on a second create, destroyed once.
#include "engine/global/src/core/zkSingleton.h"

#include <gtest/gtest.h>

namespace {
struct Manager : public zkSingleton<Manager> {
    static inline int s_Destroyed = 0;
    int m_Value = 5;
    ~Manager() { ++s_Destroyed; }
};
}  // namespace

TEST(zkSingleton, CreatesOnceAndDestroysOnce)
{
    Manager::DestroyInstance();  // none yet: nothing happens
    EXPECT_EQ(0, Manager::s_Destroyed);
    Manager* first = Manager::CreateInstance();
    ASSERT_NE(nullptr, first);
    first->m_Value = 7;
    EXPECT_EQ(first, Manager::CreateInstance());
    EXPECT_EQ(7, Manager::s_pInstance->m_Value);
    Manager::DestroyInstance();
    EXPECT_EQ(nullptr, Manager::s_pInstance);
    EXPECT_EQ(1, Manager::s_Destroyed);
    Manager::DestroyInstance();
    EXPECT_EQ(1, Manager::s_Destroyed);
}
