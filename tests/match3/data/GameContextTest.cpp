// Which game's context is current: the one made current or scoped, never one destroyed, and a default only while
// none is.

#include "match3/data/GameContext.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GameContext, TheCurrentOneIsTheOneMadeCurrentAndNeverOneDestroyed) {
    GameContext::Forget();
    GameContext& fallback = GameContext::Current();
    fallback.data.day = 3;
    EXPECT_EQ(&GameContext::Current(), &fallback); // the default stays until forgotten
    {
        GameContext boot;
        GameContext::MakeCurrent(&boot);
        EXPECT_EQ(&GameContext::Current(), &boot);
        {
            GameContext test;
            const GameContext::Scope scope(test);
            EXPECT_EQ(&GameContext::Current(), &test);
        }
        EXPECT_EQ(&GameContext::Current(), &boot); // the scope gives back the one before it
    }
    // The boot's context went while current: the default stands in again, never the one destroyed.
    EXPECT_EQ(&GameContext::Current(), &fallback);
    // Forgotten, a fresh default has nothing of the games before it.
    GameContext::Forget();
    EXPECT_EQ(GameContext::Current().data.day, 0);
    GameContext::Forget();
}

} // namespace
} // namespace game
