#pragma once

#include "game/adventure/AdventureArea.h"
#include "game/frame/BaseGameMode.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class AdventureAreaEntity;
class AdventurerEntity;
class AdventureForm;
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

// The mode of one adventure run: the group marches out of the start area, through the chapter's
// obstacle area, and the survivors gather at the destination. The areas' crossings (AdventureArea)
// decide where everybody is; the scene's entities (AdventureScene.h), shown from the areas' templates
// and placed edge to edge, draw it, and the camera, bounded to the three areas, keeps the group in
// view.
class AdventureMode : public BaseGameMode
{
public:
    AdventureMode();
    ~AdventureMode() override;

    // The Value of a Param row, empty when there is none.
    static std::string ParamText(const char* name);

    bool IsReady() const override { return m_IsReady; }
    void OnEnter(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutDown) override;
    void OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e) override;
    void OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e) override;

    float GameSpeed() const { return m_GameSpeed; }
    const DRChapter* Chapter() const { return m_Data.Chapter; }
    const DRAdventureEntity* AdventureEntity() const { return m_AdventureEntity; }
    int AdventurerCount() const { return m_Data.AdventurerCount; }
    const AdventureModeData& Data() const { return m_Data; }
    bool Adventuring() const { return m_Adventuring; }
    // Set once the run has ended: passed or failed.
    std::optional<bool> Result() const { return m_Result; }

    // Adventurers lost in the adventure area; nobody dies while the tutorial has not reached step 9.
    int CalDeadCount(int adventurerCount) const;
    void RemoveAdventurer(Adventurer* adventurer);
    void ShowNonAdventureArea();
    void StartAdventure();
    void PassChapter();
    void StopAdventure(bool success);
    void SetFastForward(bool active);

    // The scene the run screen draws.
    const std::vector<std::unique_ptr<Adventurer>>& AllAdventurers() const { return m_AllAdventurers; }
    const std::vector<AdventureArea*> Areas() const;
    const AdventureArea* CurrentArea() const { return m_CurrentAdventureArea; }
    int LivingCount() const { return static_cast<int>(m_Adventurers.size()); }

private:
    void ShowAdventurers(AdventureType type, int count);
    // The scene: each area on the previous one's right edge, then the figures in the start area.
    void ShowArea(const DRAdventureEntity& row, AdventureType type);
    void PlaceArea(AdventureAreaEntity& entity);
    void ResetCameraBounds();
    void SyncScene(float elapseSeconds);

    AdventureForm* Form() const;

    AdventureModeData m_Data;
    std::optional<int> m_FormSerialId;
    AdventureForm* m_AdventureForm = nullptr;
    bool m_IsReady = false;
    bool m_Adventuring = false;
    std::optional<bool> m_Result;
    std::vector<std::unique_ptr<Adventurer>> m_AllAdventurers;
    std::vector<Adventurer*> m_Adventurers;
    int m_MaxChapter = 0;
    const DRAdventureEntity* m_NonAdventureEntity = nullptr;
    const DRAdventureEntity* m_AdventureEntity = nullptr;
    const DRAdventureEntity* m_DestinationEntity = nullptr;
    std::unique_ptr<AdventureArea> m_NonAdventureArea;
    std::unique_ptr<AdventureArea> m_AdventureArea;
    std::unique_ptr<AdventureArea> m_DestinationArea;
    AdventureArea* m_CurrentAdventureArea = nullptr;
    int m_PassIndex = 0;
    // Seconds of the run on the wall clock, from the start to the result.
    float m_RunSeconds = 0.0f;
    // The scene's entities once shown, by kind of area (start, obstacle, destination).
    std::array<AdventureAreaEntity*, 3> m_AreaEntities{};
    std::map<int, AdventurerEntity*> m_Figures;
    int m_FiguresAsked = 0;
    int m_AreasShown = 0;
    // Where the next area's left edge goes.
    engine::Vector3 m_AdventureAreaPosition{0.0f, 0.7f, 0.0f};
    float m_DefineAdventureGameSpeed = 1.0f;
    float m_GameSpeed = 1.0f;
};

} // namespace Pavondel2
