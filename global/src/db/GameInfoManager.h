// The record of the game mode, the current game's settings, cups, user record and unlocks.
#pragma once

class GameInfoManager {
public:
    static GameInfoManager* Instance();
    static bool Exists();
    static void CreateInstance();
    static void DestroyInstance();

private:
    static GameInfoManager* s_pInstance;
};
