#pragma once

#include "game/frame/BaseGameMode.h"

#include <optional>

namespace engine
{
class SceneObject;
}

namespace Pavondel2
{

class ClubInfo;
class CountDownItem;
class DRMap;
class DRRobberLayout;
class GameForm;
class GameScene;
class RobberInfo;
class Trainee;

// The club's idle loop: the mode the game spends most of its time in. Entered with the club record
// of the club being played.
//
// The club scene, the main screen, the visitors and the small games come with the club loop; until
// they do the mode keeps the club record, is ready at once and answers the controller's questions
// with "nothing there" (no debuffs, no scene, no visitors waiting to be shown).
class BusinessMode : public BaseGameMode
{
public:
    bool IsReady() const override { return m_ClubInfo != nullptr; }
    void OnEnter(const std::any& userData) override;
    void OnLeave(bool isShutDown) override;

    ClubInfo* Club() const { return m_ClubInfo; }

    std::optional<float> DebuffReduceBusinessIncome() const { return std::nullopt; }
    std::optional<float> DebuffReduceRecruitSpeed() const { return std::nullopt; }
    std::optional<float> DebuffReduceReceptionRate() const { return std::nullopt; }
    const DRMap* Map() const { return m_Map; }
    GameScene* GetGameScene() const { return nullptr; }
    GameForm* GetGameForm() const { return nullptr; }
    RobberInfo* GetRobberInfo() const { return nullptr; }
    const DRRobberLayout* RobberLayout() const { return nullptr; }
    // Every saved visitor of the club has been shown again (none are saved yet).
    bool IsAllTraineesLoaded() const { return IsReady(); }
    int GetReceptionIncome() const { return 0; }
    void ClaimTreasureReward(double) {}
    void StartDoubleIncome() {}
    void StartDoubleStudy() {}
    void HideDoubleStudyItem() {}
    void StartFastRegister() {}
    void HideFastRegisteredItem() {}
    void StopCountDownItem(CountDownItem*) {}
    bool RemoveTrainee(Trainee*) { return false; }
    void MoveToConvert(int) {}
    void AddGraphUpdateObject(engine::SceneObject*) {}
    bool IsCapacityInsufficient() const { return false; }
    void ShowRobberForGuide() {}
    void ShowKickForGuide() {}

private:
    ClubInfo* m_ClubInfo = nullptr;
    const DRMap* m_Map = nullptr;
};

} // namespace Pavondel2
