// A builder of match states in memory for the AI's tests, on the player fixture's match (PlayerFixture.h): where
// the fielders stand and run, who holds the ball or is passed to, who marks whom, which fielders a person controls
// and which is a captain; and formation sets read from ini text on a temporary disc. Tests of later AI parts add
// what they need here.
#pragma once

#include "engine/global/src/core/zkFile.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/FormationManager.h"
#include "platform/dvd/DVD.h"
#include "tests/global/src/ai/PlayerFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class MatchBuilder {
public:
    explicit MatchBuilder(PlayerMatch& match) : mMatch(match) {}
    MatchBuilder(const MatchBuilder&) = delete;
    MatchBuilder& operator=(const MatchBuilder&) = delete;

    cFielder& F(int side, int i) { return mMatch.mFielders[side][i]; }

    // Field position (z 0), with the AI position the team code reads.
    MatchBuilder& At(int side, int i, float x, float y)
    {
        cFielder& f = F(side, i);
        f.m_v3Position.Set(x, y, 0.0f);
        FieldLocToAILoc(f.m_v3AIPosition, f.m_v3Position, side == 1 ? AWAY : HOME);
        return *this;
    }
    MatchBuilder& Moving(int side, int i, float vx, float vy)
    {
        F(side, i).m_v3Velocity.Set(vx, vy, 0.0f);
        return *this;
    }
    MatchBuilder& BallAt(float x, float y)
    {
        g_pBall->m_v3Position.Set(x, y, 0.18f);
        return *this;
    }
    // The player holds the ball (null: nobody).
    MatchBuilder& Owner(cPlayer* p)
    {
        g_pBall->m_pOwner = p;
        if (p != nullptr)
            BallAt(p->m_v3Position.x, p->m_v3Position.y);
        return *this;
    }
    // A pass is aimed at the player (null: none).
    MatchBuilder& PassTo(cPlayer* p)
    {
        g_pBall->m_pPassTarget = p;
        return *this;
    }
    MatchBuilder& Marks(int side, int i, cFielder* mark)
    {
        F(side, i).m_pMark = mark;
        return *this;
    }
    // A person controls the fielder through controller slot `pad` (0 to 3).
    MatchBuilder& Human(int side, int i, int pad)
    {
        F(side, i).m_pController = &mMatch.mAIPads[pad];
        return *this;
    }
    // The fielder plays a captain's class, its team-mates sidekicks' (i = -1: no captain).
    MatchBuilder& Captain(int side, int i)
    {
        for (int k = 0; k < 4; ++k)
            F(side, k).m_eCharacterClass = k == i ? VESSA : PUFFET;
        return *this;
    }
    MatchBuilder& Role(int side, int i, eRole role)
    {
        F(side, i).m_eRole = role;
        return *this;
    }
    // Every fielder still on its own spot near a sideline (home at y -11, away at y 11; x -12, -4, 4, 12), each
    // keeper still in the middle of its own goal line, the ball at the centre spot: nobody near anybody.
    MatchBuilder& Spread()
    {
        const float xs[4] = {-12.0f, -4.0f, 4.0f, 12.0f};
        for (int side = 0; side < 2; ++side) {
            for (int i = 0; i < 4; ++i)
                At(side, i, xs[i], side == 0 ? -11.0f : 11.0f).Moving(side, i, 0.0f, 0.0f);
            Goalie& g = mMatch.mGoalies[side];
            g.m_v3Position = g_pTeams[side]->m_pNet->m_v3NetLocation;
            g.m_v3Velocity.Set(0.0f, 0.0f, 0.0f);
        }
        if (g_pBall != nullptr)
            BallAt(0.0f, 0.0f);
        return *this;
    }
    MatchBuilder& KeeperAt(int side, float x, float y)
    {
        mMatch.mGoalies[side].m_v3Position.Set(x, y, 0.0f);
        return *this;
    }

    // Nobody holds, is passed or marks; no person controls anybody.
    void Clear()
    {
        if (g_pBall != nullptr) {
            g_pBall->m_pOwner = nullptr;
            g_pBall->m_pPassTarget = nullptr;
        }
        for (auto& side : mMatch.mFielders) {
            for (cFielder& f : side) {
                f.m_pController = nullptr;
                f.m_pMark = nullptr;
            }
        }
    }

private:
    PlayerMatch& mMatch;
};

// A temporary disc with the file system started on it; files are written into it and the disc is removed, with
// any formation sets loaded from it, at the end.
class TempDisc {
public:
    TempDisc()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zkaiXXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            mDir = pattern;
        DVDSetRoot(mDir.c_str());
        zkInitFileSystem();
    }
    ~TempDisc()
    {
        FormationManager::UnloadFormationSets();
        DVDSetRoot("data");
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }
    TempDisc(const TempDisc&) = delete;
    TempDisc& operator=(const TempDisc&) = delete;

    void Write(const char* name, const std::string& text) { std::ofstream(mDir / name) << text; }
    void Remove(const char* name) { std::filesystem::remove(mDir / name); }
    // Writes "FormationSets.ini" and loads it as the match does.
    void LoadFormations(const std::string& text)
    {
        Write(FormationManager::kFileName, text);
        FormationManager::LoadFormationSets();
    }

private:
    std::filesystem::path mDir;
};
