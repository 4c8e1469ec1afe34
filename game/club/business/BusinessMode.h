#pragma once

#include "engine/core/Vector.h"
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

class ClubInfo;
class CountDownItem;
class DRMap;
class DRRobberLayout;
class GameForm;
class GameScene;
class Robber;
class RobberDetail;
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
    // Set while robbers or the challenger are in the club; the forms that show them read them.
    void SetDebuffReduceRecruitSpeed(std::optional<float> value) { m_DebuffReduceRecruitSpeed = value; }
    void SetDebuffReduceBusinessIncome(std::optional<float> value) { m_DebuffReduceBusinessIncome = value; }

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
    // The treasure chest's coins go to the club, and the chest starts filling again.
    void ClaimTreasureReward(double reward);
    void StartDoubleIncome();
    void StartDoubleStudy();
    void HideDoubleStudyItem();
    void StartFastRegister();
    void HideFastRegisteredItem();
    void StopCountDownItem(CountDownItem* item);
    void ShowRobberForGuide();
    void ShowKickForGuide();

    // ---- conversions and club switching (public) ----
    // The conversions that ended while the club was not played are credited and the rest queued.
    void StartTasks();
    // Tears the current club down and shows e.Map's club in its place, without leaving the mode.
    void OnChangeGameScene(const class ChangeGameSceneEventArgs& e);
    // The adventure map of the club to play on: its first not passed, else its last; null when the
    // club has none.
    static const class DRAdventureMap* CurrentAdventureMapOf(int clubId);

    // Sizes the path grid to the club scene's boundary and scans it; nothing without a scene.
    void ScanPathGrid();
    // Odd node counts of a grid over a boundary of that width and height (0.5 units a node).
    static int GridNodeCount(float extent);

    // ---- visitors: recruiting, routing, save and restore (public) ----
    // Visitors still to be sent to a reception area or still to join a desk queue.
    const std::vector<Trainee*>& Trainees() const { return m_Trainees; }
    float SpawnTimer() const { return m_SpawnTimer; }
    // The per-frame recruit timer: a visitor comes once the timer has reached the interval (longer
    // while robbers are in the club); the frame that recruits adds no time.
    void SpawnTrainess(float seconds);
    // Shows one new visitor at that side's entrance; its entity id (0 when nothing could be shown).
    int ShowTrainee(AreaPosition side);
    // Shows a saved visitor again where it was, with a new look; its entity id (0 when nothing
    // could be shown).
    int ShowTrainee(const class TraineeInfo& info);
    // The per-frame routing pass: new visitors walk to a reception area, arrived ones try to queue.
    void MoveToRegisteredArea();
    // Replaces the club's saved visitors with the ones walking now.
    void SaveTraineeInfo();
    // Restored visitors still being shown (entity id -> shown).
    const std::map<int, bool>& LoadTraineeFlag() const { return m_LoadTraineeFlag; }
    // ---- reception rests (public) ----
    // Each running frame: no rest during the fast-reception boost (a running one ends), otherwise the
    // countdown to the next rest of a club with two desks or more, or the running rest's progress.
    void CheckReceptionAvailable(float elapsed);
    // index >= 0 sends that desk to rest (and draws the next interval); -1 ends the current rest.
    void StopReception(int index);
    // A tap on the rest bubble of a clerk shortens the rest; other senders are ignored.
    void OnReceptionClicked(const void* sender, const framework::GameEventArgs& e);
    bool StoppedReceptionClicked() const { return m_StoppedReceptionClicked; }
    float ReceptionCheckTimer() const { return m_ReceptionCheckTimer; }

    // ---- small games: robbers and the challenger (public) ----
    // Each running frame: the club's current small game counts towards its start or runs.
    void CheckSmallGames(float elapsed);
    bool IsSmallGameRobberUnlock() const;
    bool IsSmallGameKickUnlock() const;
    // The saved small-game state of a club, on entering and after a switch.
    void InitRobberInfo(int clubId);
    void InitChallengeInfo(const DRMap* map);
    // The blow rises with the robbers beaten; showTip announces a rise while robbers remain.
    void UpdateCurrentRobberDamage(bool showTip);
    // A tap on a robber of the running wave (anything else is ignored).
    void OnAttackRobber(Robber& robber);
    void OnHeartRobber();
    void OnFindRobber();
    void OnChallengerGone();
    // Ends the running small game; with a change the other one comes next once unlocked.
    void ResetSmallGameInfo(bool shouldChangeSmallGame);
    // The find-hint timer; one runs at a time.
    void CreateRobberTipTask();
    bool IsRobberTipRunning() const { return m_RobberTipRunning; }

    // Public state of the small games (the robber and challenger forms read and write it).
    bool InChallenge = false;
    float ChallengeCheckInterval = 0.0f;

private:
    void SubscribeEvents();
    void UnsubscribeEvents();
    void SubscribeClubEvents();
    void UnsubscribeClubEvents();
    void OnInnerPoolChanged(AdventureType type);
    void ReadParameters();
    void SetCameraPosition();
    void UpdateSpawnInterval();
    void LoadTraineeInfo();
    void OnUpgrade(const framework::GameEventArgs& e);
    void OnTutorEvent();
    // ---- visitors: recruiting, routing, save and restore (private) ----
    // A shown visitor (false for any other entity): restored ones are ticked off, new and unplaced
    // ones join m_Trainees.
    bool OnTraineeShown(const framework::GameEventArgs& e);
    // A restored visitor that cannot be shown is not waited for.
    void OnTraineeShowFailure(const framework::GameEventArgs& e);
    // Sends a just-shown visitor to the waiting spot of a reception area.
    void SendToReception(Trainee& trainee);
    // The Role rows of the visitors' looks, in table order (read afresh into a kept list).
    const std::vector<const class DRRole*>& TraineeRoles();
    // ---- small games (private) ----
    void SubscribeSmallGameEvents();
    void UnsubscribeSmallGameEvents();
    void CheckSmallGameRobber(float elapsed);
    void CheckSmallGameKick(float elapsed);
    void StartRobberWave();
    void StartChallenge();
    void ShowSavedRobbers();
    void ShowRobber(const RobberDetail& detail);
    void ShowRobberHealthEffect(const engine::Vector3& position, int health, int fontSize);
    void HandleRobberSkills(Robber& robber, RobberDetail& detail);
    void UpdateRobberTip(float elapsed);
    int RobberSpotCount() const;
    void StartRobberTipIfWaiting();
    // ---- reception rests (private) ----
    void SubscribeReceptionEvents();
    void UnsubscribeReceptionEvents();
    void DrawReceptionCheckInterval();

    GameForm* m_GameForm = nullptr;
    GameScene* m_GameScene = nullptr;
    ClubInfo* m_ClubInfo = nullptr;
    const DRMap* m_Map = nullptr;
    bool m_ShouldScanObstacles = false;
    std::vector<Trainee*> m_Trainees;
    std::vector<const DRRole*> m_TraineeRoles;
    std::vector<engine::Vector3> m_Waypoints;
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
    bool m_RobberTipRunning = false;
    bool m_ShouldShowSavedRobbers = false;
    bool m_SmallGameSubscribed = false;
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
