#pragma once

#include "game/data/Enums.h"
#include "game/frame/BaseGameMode.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace Pavondel2
{

class ChangeGameSceneEventArgs;
class ClubInfo;
class CountDownItem;
class DRMap;
class DRRobberLayout;
class GameForm;
class GameScene;
class RobberInfo;
class Trainee;

// The club's idle loop: the mode the game spends most of its time in. Entered with the record of the
// club being played, it opens the main screen, shows the club scene, builds the path grid once the
// scene is there, and from then on runs the club's per-frame work. Other parts of the game reach it
// through GameController's forwarding operations.
class BusinessMode : public BaseGameMode
{
public:
    BusinessMode();
    ~BusinessMode() override;

    bool IsReady() const override;
    void OnEnter(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(bool isShutDown) override;
    void OnShowEntitySuccess(const void* sender, const framework::GameEventArgs& e) override;
    void OnOpenUIFormSuccess(const void* sender, const framework::GameEventArgs& e) override;

    // ---- State read by the rest of the game ----
    ClubInfo* Club() const { return m_ClubInfo; }
    const DRMap* Map() const { return m_Map; }
    GameScene* GetGameScene() const { return m_GameScene; }
    GameForm* GetGameForm() const { return m_GameForm; }
    RobberInfo* GetRobberInfo() const { return m_RobberInfo.get(); }
    const DRRobberLayout* RobberLayout() const { return m_RobberLayout; }
    bool IsAllTraineesLoaded() const { return m_IsAllTraineesLoaded; }
    int StoppedReceptionIndex() const { return m_StoppedReceptionIndex; }
    std::optional<float> DebuffReduceBusinessIncome() const { return m_DebuffReduceBusinessIncome; }
    std::optional<float> DebuffReduceRecruitSpeed() const { return m_DebuffReduceRecruitSpeed; }
    std::optional<float> DebuffReduceReceptionRate() const { return m_DebuffReduceReceptionRate; }

    // ---- Parameters, as read from the Param table on entering ----
    float SpawnInterval() const { return m_SpawnInterval; }
    const std::vector<double>& DefaultResources() const { return m_DefaultResources; }
    const std::vector<int>& DefaultInnerCapacities() const { return m_DefaultInnerCapacities; }
    const std::vector<int>& RobberUnlock() const { return m_RobberUnlock; }
    const std::vector<int>& RobberDamage() const { return m_RobberDamage; }
    const std::vector<int>& ChallengeUnlock() const { return m_ChallengeUnlock; }
    int CurrentRobberDamage() const { return m_CurrentRobberDamage; }
    int SmallGameInterval() const { return m_SmallGameInterval; }
    int RobberTipInterval() const { return m_RobberTipInterval; }
    int ReceptionCheckInterval() const { return m_ReceptionCheckInterval; }
    int ReceptionCheckIntervalMin() const { return m_ReceptionCheckIntervalMin; }
    int ReceptionCheckIntervalMax() const { return m_ReceptionCheckIntervalMax; }
    int ReceptionRestDuration() const { return m_ReceptionRestDuration; }
    int ReceptionTouchTimes() const { return m_ReceptionTouchTimes; }
    int MoveToConvertCount() const { return m_MoveToConvertCount; }

    // ---- Operations forwarded by GameController ----
    int GetReceptionIncome() const;
    bool RemoveTrainee(Trainee* trainee);
    void MoveToConvert(int count);
    bool IsCapacityInsufficient() const;
    // Updates the path grid over the bounds of the object's 2D collider.
    void AddGraphUpdateObject(engine::SceneObject* object);
    void ClaimTreasureReward(double) {}
    void StartDoubleIncome();
    void StartDoubleStudy();
    void HideDoubleStudyItem();
    void StartFastRegister();
    void HideFastRegisteredItem();
    void StopCountDownItem(CountDownItem* item);
    void ShowRobberForGuide();
    void ShowKickForGuide();

    // Sizes the path grid to the club scene's boundary and scans it; nothing without a scene.
    void ScanPathGrid();
    // Odd node counts of a grid over a boundary of that width and height (0.5 units a node).
    static int GridNodeCount(float extent);

    // ---- visitors: recruiting, routing, save and restore (public) ----
    // ---- reception rests (public) ----

    // Public state of the small games (the robber and challenger forms read and write it).
    bool InChallenge = false;
    float ChallengeCheckInterval = 0.0f;

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void ReadParameters();
    void SetCameraPosition();
    void UpdateSpawnInterval();
    void LoadTraineeInfo();
    void OnChangeGameScene(const ChangeGameSceneEventArgs& e);
    void OnUpgrade(const framework::GameEventArgs& e);
    void OnTutorEvent();
    // ---- visitors: recruiting, routing, save and restore (private) ----
    // ---- reception rests (private) ----

    GameForm* m_GameForm = nullptr;
    GameScene* m_GameScene = nullptr;
    ClubInfo* m_ClubInfo = nullptr;
    const DRMap* m_Map = nullptr;
    bool m_ShouldScanObstacles = false;
    std::vector<Trainee*> m_Trainees;
    float m_SpawnTimer = 0.0f;
    float m_SpawnInterval = 2.0f;
    std::map<int, bool> m_LoadTraineeFlag;
    std::vector<double> m_DefaultResources;
    std::vector<int> m_DefaultInnerCapacities;
    int m_MoveToConvertCount = 0;
    mutable bool m_IsReady = false;
    bool m_IsAllTraineesLoaded = false;
    std::unique_ptr<RobberInfo> m_RobberInfo;
    const DRRobberLayout* m_RobberLayout = nullptr;
    int m_CurrentRobberDamage = 1;
    std::vector<int> m_RobberUnlock;
    int m_SmallGameInterval = 900;
    std::vector<int> m_RobberDamage;
    int m_RobberTipInterval = 300;
    std::vector<int> m_ChallengeUnlock;
    std::optional<float> m_DebuffReduceRecruitSpeed;
    std::optional<float> m_DebuffReduceReceptionRate;
    std::optional<float> m_DebuffReduceBusinessIncome;
    int m_StoppedReceptionIndex = -1;
    bool m_StoppedReceptionClicked = false;
    float m_ReceptionCheckTimer = 0.0f;
    int m_ReceptionCheckInterval = 0;
    int m_ReceptionCheckIntervalMin = 0;
    int m_ReceptionCheckIntervalMax = 0;
    int m_ReceptionRestDuration = 60;
    int m_ReceptionTouchTimes = 0;

    // The main screen and the club scene asked for by this mode; a form that could not be opened is
    // not waited for.
    std::optional<int> m_GameFormSerialId;
    int m_GameSceneEntityId = 0;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
