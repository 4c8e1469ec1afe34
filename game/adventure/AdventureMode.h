#pragma once

#include "game/frame/BaseGameMode.h"

namespace Pavondel2
{

class Adventurer;
class ChapterInfo;
class DRAdventureEntity;
class DRChapter;

// What the adventure map hands to a run: the chapter, its parent node (null on the main line), the
// chance of the run and how many adventurers go.
struct AdventureModeData
{
    const DRChapter* Chapter = nullptr;
    ChapterInfo* ParentChapterInfo = nullptr;
    float WinRate = 0.0f;
    int AdventurerCount = 0;

    static AdventureModeData Create(float winRate, int adventurerCount, const DRChapter* chapter,
                                    ChapterInfo* parentChapterInfo)
    {
        return AdventureModeData{chapter, parentChapterInfo, winRate, adventurerCount};
    }
};

// The mode of one adventure run through a chapter's areas.
class AdventureMode : public BaseGameMode
{
public:
    bool IsReady() const override { return m_IsReady; }
    void OnEnter(const std::any& userData) override;
    void OnLeave(bool isShutDown) override;

    float GameSpeed() const { return m_GameSpeed; }
    const DRChapter* Chapter() const { return m_Data.Chapter; }
    const DRAdventureEntity* AdventureEntity() const { return m_AdventureEntity; }
    int AdventurerCount() const { return m_Data.AdventurerCount; }
    const AdventureModeData& Data() const { return m_Data; }

    // Adventurers lost in the adventure area; nobody dies while the tutorial has not reached step 9.
    int CalDeadCount(int adventurerCount) const;
    void RemoveAdventurer(Adventurer* adventurer);
    void ShowNonAdventureArea();
    void StartAdventure();

private:
    AdventureModeData m_Data;
    bool m_IsReady = false;
    bool m_Adventuring = false;
    const DRAdventureEntity* m_NonAdventureEntity = nullptr;
    const DRAdventureEntity* m_AdventureEntity = nullptr;
    const DRAdventureEntity* m_DestinationEntity = nullptr;
    float m_DefineAdventureGameSpeed = 1.0f;
    float m_GameSpeed = 1.0f;
};

} // namespace Pavondel2
