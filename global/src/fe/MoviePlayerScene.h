// The movie screens: one movie played full screen through the movie front (movie.h) by the image "Layer/movie"
// of the package, then on to the next screen. The player can skip it; the lesson movies take one more skip
// button. Whoever pushes the scene gives it the movie with SetMovieDetails before its first update.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/SceneList.h"

class BaseGameSceneManager;
struct TLImageInstance;

class MoviePlayerScene : public BaseSceneHandler {
public:
    // The stack to leave on: the menu stack when one exists now, otherwise the in-game stack.
    MoviePlayerScene();
    // Stops a movie still playing. Lesson mode: the world is drawn again. The front end's input lock is given
    // up when this scene holds it.
    ~MoviePlayerScene() override;

    // The file name is cut to 127 characters.
    void SetMovieDetails(const char* pFileName, bool withSound, bool loop);
    void SceneCreated() override {}
    // The first update starts the movie and blanks the video; every update then decodes one movie frame.
    // A skip, or the end of the movie (or a movie that never started), stops it and leaves.
    void Update(f32 dt) override;
    // Start or A on any pad, just pressed.
    virtual bool CheckMoviePlayerAbort();

    bool mSwappedTexture = false;
    bool mMovieStarted = false;
    TLImageInstance* mMovieInstance = nullptr;
    SceneList mNextScene = SCENE_INVALID;
    char mMovieFilename[128] = {};
    bool mWithSound = false;
    bool mLoopMovie = false;
    // Leaving pushes mNextScene in this scene's place (this scene pops itself when that push is refused);
    // cleared, leaving pops this scene.
    bool mPushWithPop = true;
    BaseGameSceneManager* mGameSceneManager = nullptr;

private:
    void Leave();
    // Points the image "Layer/movie" of the active slide at the movie's luma texture.
    void ShowMovieTexture();
};

class LessonMoviePlayerScene : public MoviePlayerScene {
public:
    // Start, A or B.
    bool CheckMoviePlayerAbort() override;
};
