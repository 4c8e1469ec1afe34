#pragma once

#include <memory>
#include <optional>

namespace engine
{
class SceneObject;
struct Vector3;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class AdventureInfo;
class Adventurer;
struct AdventureModeData;
class ArenaInfo;
class BaseGameMode;
class BattleContainerForm;
class BattleField;
struct BattleModeData;
class ClubInfo;
class CountDownItem;
class DRAdventureEntity;
class DRBattleChap;
class DRChapter;
class DRMap;
class DRRobberLayout;
class GameForm;
class GameScene;
class ProcedureMain;
class RobberInfo;
class SourceBarForm;
class Trainee;

// The run-time hub of the main procedure: it owns the current game mode, the record of the club
// being played and the adventure record, switches modes, reloads the business mode behind the
// loading form, counts online minutes, pays coins and jade, and forwards the rest of the game's
// questions to the current mode without the caller knowing its type.
class GameController
{
public:
    static GameController& Instance();
    // Drops the instance (tests and shutdown); the next Instance() starts afresh.
    static void DestroyInstance();

    ~GameController();

    // ---- Life cycle, driven by ProcedureMain ----
    void OnEnter(ProcedureMain* procedureMain);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    void OnLeave(bool isShutDown);
    bool IsReady() const;
    void FireProgressEvent();

    // ---- Modes ----
    BaseGameMode* GameMode() const { return m_GameMode.get(); }
    void StartBusinessMode();
    void StartAdventureMode(const AdventureModeData& data);
    void StartBattleMode(const BattleModeData& data);
    void LoadingBusinessMode(bool showSkipMessage);
    void ShowLoadingForm();
    bool HasLoadingForm();
    bool IsLoadingFormLoading() const;
    void CloseLoadingForm();

    // ---- Records ----
    ClubInfo* GetClubInfo() const { return m_ClubInfo.get(); }
    // The id of the club being played; 0 before one is.
    int CurrentClubId() const;
    AdventureInfo* GetAdventureInfo() const { return m_AdventureInfo.get(); }
    // The club switch and the adventure map replace them.
    void SetClubInfo(std::unique_ptr<ClubInfo> clubInfo);
    void SetAdventureInfo(std::unique_ptr<AdventureInfo> adventureInfo);

    // ---- Set-up of a new player and migration of an old save; the first step of OnEnter ----
    void OnInit();
    int ClubDataCompatible();
    void GuideCompatible(int gameVersion, int currentClubId);
    void InitAdventureInfo();

    // ---- Currencies, revenue and rewards ----
    void AddCoin(double coin, bool showTip);
    void AddJadeCoin(double coin, int fromOrTo, bool showTip);
    void UpdateCoin();
    double CalSingleMinuteRevenue() const;
    void ClaimTaskReward();
    // Flying coins, flying jade and a floating amount at a world position (GameControllerEffects.cpp).
    void ShowCoinEffect(const engine::Vector3& position);
    void ShowJadeCoinEffect(const engine::Vector3& position);
    void ShowCoinTextEffect(const engine::Vector3& position, double coin);
    void ShowCoinTextEffect(const engine::Vector3& position, const engine::Vector3& scale, double coin);

    // ---- Forwarded to the business mode ----
    std::optional<float> DebuffReduceBusinessIncome() const;
    std::optional<float> DebuffReduceRecruitSpeed() const;
    std::optional<float> DebuffReduceReceptionRate() const;
    const DRMap* Map() const;
    GameScene* GetGameScene() const;
    GameForm* GetGameForm() const;
    RobberInfo* GetRobberInfo() const;
    const DRRobberLayout* RobberLayout() const;
    bool IsAllTraineesLoaded() const;
    int GetReceptionIncome() const;
    void ClaimTreasureReward(double reward);
    void StartDoubleIncome();
    void StartDoubleStudy();
    void HideDoubleStudyItem();
    void StartFastRegister();
    void HideFastRegisteredItem();
    void StopCountDownItem(CountDownItem* item);
    bool RemoveTrainee(Trainee* trainee);
    void MoveToConvert(int count);
    void AddGraphUpdateObject(engine::SceneObject* object);
    bool IsCapacityInsufficient() const;
    void ShowRobberForGuide();
    void ShowKickForGuide();

    // ---- Forwarded to the adventure mode ----
    float GameSpeed() const;
    const DRChapter* Chapter() const;
    const DRAdventureEntity* AdventureEntity() const;
    int AdventurerCount() const;
    int CalDeadCount(int adventurerCount) const;
    void RemoveAdventurer(Adventurer* adventurer);
    void ShowNonAdventureArea();
    void StartAdventure();

    // ---- Forwarded to the battle mode ----
    BattleField* GetBattleField() const;
    BattleContainerForm* GetBattleContainerForm() const;

    // Replaces the arena on the same plot, or adds it, and saves the club record.
    void AddArena(const ArenaInfo* info);
    bool AbleToShowAdRemedy() const { return true; }

    SourceBarForm* GetSourceBarForm() const { return m_SourceBarForm; }
    std::optional<int> LoadingFormId() const { return m_LoadingFormId; }

    const DRBattleChap* CurBattleChap = nullptr;
    float OnlineCounter = 0.0f;
    bool InDoubleIncome = false;
    bool InDoubleStudy = false;
    bool InFastRegister = false;
    // The income multiple of the last club played in the business mode, for a teaching-income level
    // asked for outside it.
    std::optional<int> LastIncomeMutiple;

private:
    GameController() = default;

    template <class Mode, class Data> void SwitchMode(int musicId, const Data& userData);
    template <class Mode> Mode* CurrentAs() const;
    void OnOpenUIFormSuccess(const framework::GameEventArgs& e);

    inline static std::unique_ptr<GameController> s_Instance;

    ProcedureMain* m_ProcedureMain = nullptr;
    SourceBarForm* m_SourceBarForm = nullptr;
    std::optional<int> m_SourceBarFormId;
    std::unique_ptr<ClubInfo> m_ClubInfo;
    std::unique_ptr<AdventureInfo> m_AdventureInfo;
    std::unique_ptr<BaseGameMode> m_GameMode;
    float m_BaseRevenue = 50.0f;
    bool m_SwitchingMode = false;
    bool m_LoadingBusinessMode = false;
    bool m_ShowSkipMessage = false;
    // A loading form opened elsewhere (the open was refused because one is up): adopt it once open.
    bool m_AdoptLoadingForm = false;
    bool m_Subscribed = false;
    std::optional<int> m_LoadingFormId;
};

} // namespace Pavondel2
