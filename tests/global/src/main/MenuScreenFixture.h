// The menu screens as the screen checks push them: the front end over the default disc with the least game
// database each screen needs, and what a screen's pusher gives it before its first update.
#pragma once

#include "global/src/fe/CupTrophyScene.h"
#include "global/src/fe/MilestoneTrophyScene.h"
#include "global/src/fe/MoviePlayerScene.h"
#include "global/src/fe/SaveLoadScene.h"
#include "global/src/fe/SceneFactory.h"
#include "global/src/fe/SuperLoadingScene.h"
#include "tests/global/src/db/CupFixture.h"
#include "tests/global/src/main/DefaultDiscFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string SceneName(SceneList scene)
{
    return GetSceneEntry(scene)->mpName;
}

// The menu screens' tests: the front end over the default disc with the game database's cup set-up.
class MenuScreenTest : public CupFixtureOn<DefaultDiscFrontEndTest>, public ::testing::WithParamInterface<SceneList> {
protected:
    void TearDown() override
    {
        CloseMenus();
        CupFixtureOn<DefaultDiscFrontEndTest>::TearDown();
    }
    // Pushes `scene` as its pusher does: over the screen it is pushed over, given what it is given before its
    // first update. Null when the push is refused.
    BaseSceneHandler* PushAsItsPusherDoes(SceneList scene);
    // The least game database a screen needs to be pushed at all, set up through the database's own calls: a
    // cup or a tournament in progress for the hubs.
    void SetUpDatabase(SceneList scene)
    {
        if (scene >= SCENE_CUP_STANDINGS && scene <= SCENE_CUP_STANDINGS_FINAL_ANIM)
            StartCup(GM_TONIC_CUP);
        else if (scene >= SCENE_SUPER_CUP_STANDINGS && scene <= SCENE_SUPER_CUP_STANDINGS_FINAL_ANIM)
            StartCup(GM_SUPER_TONIC_CUP);
        else if (scene == SCENE_TOURNAMENT_STANDINGS)
            StartTournament(TM_KNOCKOUT, 4, 1);
        else if (scene == SCENE_TOURNAMENT_STANDINGS_ANIM || scene == SCENE_TOURNAMENT_STANDINGS_FINAL_ANIM)
            StartTournament(TM_LEAGUE, 4, 1);
        else if (scene == SCENE_CUP_CHEATER)
            StartCup(GM_TONIC_CUP);
    }
};

inline std::vector<SceneList> MenuScenes()
{
    std::vector<SceneList> scenes;
    for (s32 id = 0; id < IGSCENE_PAUSE; ++id)
        scenes.push_back(static_cast<SceneList>(id));
    return scenes;
}

// The least a screen's pusher does for it, where the game always does it: the screen it is pushed over, and
// what it gives the screen before its first update.
struct PushSetUp {
    SceneList mScene;
    SceneList mBeneath; // SCENE_INVALID: none
    void (*mpGive)(BaseSceneHandler* handler);
};

inline const PushSetUp kPushSetUps[] = {
    // The boot's movie, without sound: this front end runs without the sound kit, and a movie asked to play
    // with sound there does not start.
    {SCENE_MOVIE_PLAYER, SCENE_INVALID,
     [](BaseSceneHandler* handler) {
         auto* movie = static_cast<MoviePlayerScene*>(handler);
         movie->SetMovieDetails(SaveLoadScene::kIntroMovie, false, false);
         movie->mNextScene = SCENE_TITLE;
     }},
    {SCENE_SUPER_LOADING, SCENE_INVALID, [](BaseSceneHandler* handler) { static_cast<SuperLoadingScene*>(handler)->mType = 0; }},
    // A lesson's movie as the lesson page gives it (without sound, as above): back to the page after it.
    {IGSCENE_LESSON_MOVIE_PLAYER, SCENE_INVALID,
     [](BaseSceneHandler* handler) {
         auto* movie = static_cast<MoviePlayerScene*>(handler);
         movie->SetMovieDetails("movies/lesson1.thp", false, false);
         movie->mNextScene = IGSCENE_LESSON;
         movie->mPushWithPop = false;
     }},
    // The trophy pages as the trophy room opens them.
    {SCENE_CUP_TROPHY, SCENE_INVALID,
     [](BaseSceneHandler* handler) {
         static_cast<CupTrophyScene*>(handler)->CreateTrophyScene(TROPHY_TONIC_CUP, ButtonComponent::BS_B_ONLY,
                                                                  false);
     }},
    {SCENE_MILESTONE_TROPHY, SCENE_INVALID,
     [](BaseSceneHandler* handler) {
         static_cast<MilestoneTrophyScene*>(handler)->CreateTrophyScene(TROPHY_VETERAN_CUP,
                                                                        ButtonComponent::BS_B_ONLY, false);
     }},
    // A friendly's transition leaves with the stadium choice it was pushed over.
    {SCENE_LOADING_TRANSITION, SCENE_STADIUM_SELECT, nullptr},
};

inline const PushSetUp* SetUpOf(SceneList scene)
{
    for (const PushSetUp& setUp : kPushSetUps)
        if (setUp.mScene == scene)
            return &setUp;
    return nullptr;
}

inline BaseSceneHandler* MenuScreenTest::PushAsItsPusherDoes(SceneList scene)
{
    const PushSetUp* setUp = SetUpOf(scene);
    BaseSceneHandler* handler = nullptr;
    if (setUp != nullptr && setUp->mBeneath != SCENE_INVALID)
        handler = PushAlone(setUp->mBeneath) != nullptr ? mpMenus->Push(scene, SCREEN_NOTHING, false) : nullptr;
    else
        handler = PushAlone(scene);
    if (handler != nullptr && setUp != nullptr && setUp->mpGive != nullptr)
        setUp->mpGive(handler);
    return handler;
}

