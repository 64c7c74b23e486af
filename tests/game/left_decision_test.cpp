// Leaving the play screen while a decision waits (the settings box's way back to the title): the
// next game starts with no decision waiting, and its first decision offers only its own options.
// Found by the soak run (tools/soak): the new game's first line was taken for a waiting decision.
#include "game_fixture.h"

using namespace game;
using namespace game::testing;

TEST_F(GameFixture, ADecisionLeftForTheTitleDoesNotWaitInTheNextGame) {
    startNewGame();
    for (int k = 0; k < 200 && root->decisionHandlers.empty(); ++k)
        if (!advance()) break;
    ASSERT_FALSE(root->decisionHandlers.empty());
    ASSERT_TRUE(click("tg_btn"));
    wait(1.1);
    ASSERT_TRUE(click("tsk_mc.fh_btn"));
    ASSERT_EQ(root->currentLabel(), kTitle);
    EXPECT_TRUE(root->decisionHandlers.empty());
    newGameFromTitle("小红");
    ASSERT_EQ(root->i, 0);
    EXPECT_TRUE(root->decisionHandlers.empty());
    ASSERT_TRUE(advance());
    EXPECT_EQ(root->i, 1);
    for (int k = 0; k < 200 && root->decisionHandlers.empty(); ++k)
        if (!advance()) break;
    EXPECT_EQ(root->decisionHandlers.size(), 2u + (root->obj("xx03_mc")->visible ? 1 : 0));
}
