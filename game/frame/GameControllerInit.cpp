// New-player set-up and migration of saves older than the current version.
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/setting/SettingComponent.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/records/RobberInfo.h"
#include "game/data/records/TraineeInfo.h"
#include "game/data/rows/DRAdventureMap.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRParam.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Utilities.h"

namespace Pavondel2
{

namespace
{
using Step = Constant::Configs::GuideStep;

const DRParam* Param(std::string_view name)
{
    const auto* params = LoadedTable<DRParam>();
    const DRParam* row = params != nullptr ? DRParam::Find(*params, name) : nullptr;
    if (row == nullptr)
    {
        framework::Log::Warning("Parameter '{0}' is missing.", name);
    }
    return row;
}

// [0] coins given to a club at set-up (on top of its own), [1] jade given to a new player.
double DefaultResource(std::size_t index)
{
    const DRParam* row = Param("Defalut_Resource");
    const std::vector<double> values = row != nullptr ? row->DoubleList() : std::vector<double>{};
    return index < values.size() ? values[index] : 0.0;
}

double StartingCoins(const DRMap& map)
{
    return DefaultResource(0) + map.DefaultCoin();
}

bool HasMapRow(int clubId)
{
    const auto* maps = LoadedTable<DRMap>();
    return maps != nullptr && maps->GetDataRow(clubId) != nullptr;
}

} // namespace

void GameController::OnInit()
{
    if (const DRParam* revenue = Param("Revenue_Base"))
    {
        m_BaseRevenue = revenue->FloatValue();
    }

    int clubId = Constant::Configs::DefaultMapId;
    if (SettingExtension::IsNewPlayer())
    {
        SettingExtension::SetGameVersion(Constant::Configs::GameVersion);
        const auto* maps = LoadedTable<DRMap>();
        const DRMap* first = maps != nullptr ? maps->GetDataRow(clubId) : nullptr;
        SettingExtension::SetCoinCount(clubId, first != nullptr ? StartingCoins(*first) : DefaultResource(0));
        SettingExtension::SetJadeCoin(DefaultResource(1));
        SettingExtension::SetCurrentClubId(clubId);
        SettingExtension::SetIsMapUnlocked(clubId, true);
        m_ClubInfo = std::make_unique<ClubInfo>(ClubInfo::Create(clubId));
        m_ClubInfo->Save();
        const DRParam* limits = Param("SwithLimit_Begin");
        const std::vector<int> capacities = limits != nullptr ? limits->IntList() : std::vector<int>{};
        SettingExtension::SetInnerCapacity(clubId, AdventureType::None,
                                           capacities.size() > 0 ? capacities[0] : 0);
        SettingExtension::SetInnerCapacity(clubId, AdventureType::Force,
                                           capacities.size() > 1 ? capacities[1] : 0);
        SettingExtension::SetIsInnerAreaUnlock(clubId, AdventureType::Force, true);
        // Written last: a start that stops before the flush below finds a new player again.
        SettingExtension::SetIsNewPlayer(false);
    }
    else
    {
        clubId = SettingExtension::GetCurrentClubId();
        const int version = SettingExtension::GetGameVersion();
        if (version != Constant::Configs::GameVersion)
        {
            if (clubId == 0)
            {
                clubId = ClubDataCompatible();
            }
            GuideCompatible(version, clubId);
            SettingExtension::SetGameVersion(Constant::Configs::GameVersion);
        }
        if (!HasMapRow(clubId))
        {
            framework::Log::Warning("Saved club '{0}' has no map row; playing club {1}.", clubId,
                                    Constant::Configs::DefaultMapId);
            clubId = Constant::Configs::DefaultMapId;
            SettingExtension::SetCurrentClubId(clubId);
            SettingExtension::SetIsMapUnlocked(clubId, true);
        }
        m_ClubInfo = SettingExtension::GetClubInfo(clubId);
        if (!m_ClubInfo)
        {
            m_ClubInfo = std::make_unique<ClubInfo>(ClubInfo::Create(clubId));
            m_ClubInfo->Save();
        }
    }

    InitAdventureInfo();
    CurBattleChap = Utilities::GetLastRetrievedChap();

    if (SettingExtension::GetCurrentTaskId(clubId) == 0)
    {
        if (const auto* tasks = LoadedTable<DRTask>())
        {
            if (const DRTask* first =
                    tasks->GetDataRow([clubId](const DRTask& row) { return row.SceneId() == clubId; }))
            {
                SettingExtension::SetCurrentTaskId(clubId, first->Id());
            }
        }
    }

    // The set-up or migration reaches the file as one transaction.
    GameEntry::Setting->Save();
}

int GameController::ClubDataCompatible()
{
    std::unique_ptr<ClubInfo> old = SettingExtension::GetClubInfo();
    if (!old || !HasMapRow(old->Id))
    {
        framework::Log::Warning("An old save without a usable club record; playing club {0}.",
                                Constant::Configs::DefaultMapId);
        const int clubId = Constant::Configs::DefaultMapId;
        SettingExtension::SetCurrentClubId(clubId);
        SettingExtension::SetIsMapUnlocked(clubId, true);
        return clubId;
    }
    const int clubId = old->Id;
    SettingExtension::SetCurrentClubId(clubId);
    SettingExtension::SetTreasureId(old->TreasureId);
    SettingExtension::SetRecruitSpeedAddition(old->RecruitSpeedAddition);
    SettingExtension::SetReceptionIncomeAddition(old->ReceptionIncomeAddition);
    SettingExtension::SetClubInfo(clubId, old.get());
    SettingExtension::SetCoinCount(clubId, SettingExtension::GetCoinCount());

    if (const auto* maps = LoadedTable<DRMap>())
    {
        for (const DRMap* map : maps->GetAllDataRows())
        {
            if (map->Id() < clubId && StartingCoins(*map) > SettingExtension::GetCoinCount(map->Id()))
            {
                SettingExtension::SetCoinCount(map->Id(), StartingCoins(*map));
            }
        }
    }

    if (auto trainees = SettingExtension::GetTraineeInfo(); trainees && !trainees->empty())
    {
        SettingExtension::SetTraineeInfo(clubId, trainees.get());
    }

    SettingExtension::SetInnerCapacity(clubId, AdventureType::None,
                                       SettingExtension::GetInnerCapacity(AdventureType::None));
    SettingExtension::SetInnerTraineeCount(clubId, AdventureType::None,
                                           SettingExtension::GetAbleToConvertedCount());
    for (AdventureType type : {AdventureType::Force, AdventureType::Agility, AdventureType::Skill})
    {
        SettingExtension::SetIsInnerAreaUnlock(clubId, type, SettingExtension::IsInnerAreaUnlock(type));
        SettingExtension::SetInnerCapacity(clubId, type, SettingExtension::GetInnerCapacity(type));
        SettingExtension::SetInnerTraineeCount(clubId, type, SettingExtension::GetInnerTraineeCount(type));
        SettingExtension::SetTransformTraineeCount(clubId, type,
                                                   SettingExtension::GetTransformTraineeCount(type));
        SettingExtension::SetToBeConvertedCount(clubId, type, SettingExtension::GetToBeConvertedCount(type));
        SettingExtension::SetToBeConvertedTime(clubId, type, SettingExtension::GetToBeConvertedTime(type));
    }

    SettingExtension::SetCurrentSmallGame(clubId, SettingExtension::GetCurrentSmallGame());
    if (auto robbers = SettingExtension::GetRobberInfo())
    {
        SettingExtension::SetRobberInfo(clubId, robbers.get());
    }
    SettingExtension::SetRobberStartTime(clubId, SettingExtension::GetRobberStartTime());
    SettingExtension::SetRobberTipTimer(clubId, SettingExtension::GetRobberTipTimer());
    SettingExtension::SetRobberTipFlag(clubId, SettingExtension::GetRobberTipFlag());

    SettingExtension::SetInChallenge(clubId, SettingExtension::InChallenge());
    SettingExtension::SetChallengeDebuffTime(clubId, SettingExtension::GetChallengeDebuffTime());
    SettingExtension::SetChallengeRestEnemy(clubId, SettingExtension::GetChallengeRestEnemy());
    SettingExtension::SetChallengeTimes(clubId, SettingExtension::GetChallengeTimes());
    SettingExtension::SetCurChallengeOurCapacity(clubId, SettingExtension::GetCurChallengeOurCapacity());
    SettingExtension::SetPrevChallengeType(clubId, SettingExtension::GetPrevChallengeType());
    // The old keys stay; nothing reads them once the version is current.
    return clubId;
}

void GameController::GuideCompatible(int gameVersion, int currentClubId)
{
    const int stepId = SettingExtension::GetStepId();
    if (gameVersion == 0)
    {
        if (stepId >= Step::PreviousVersionEnd)
        {
            SettingExtension::SetStepId(Step::PreviousVersionEnd);
        }
        return;
    }
    if ((gameVersion != 1 && gameVersion != 2) || currentClubId != 2)
    {
        return;
    }
    constexpr int FirstTutor = 1;
    const int level = SettingExtension::GetTutorLevel(FirstTutor);
    if (level > 1)
    {
        SettingExtension::SetStepId(Step::Kick);
    }
    else if (SettingExtension::GetTutorExp(FirstTutor) > 0)
    {
        SettingExtension::SetStepId(Step::UpgradeTutor);
    }
    else if (SettingExtension::GetCurBattle() > 1 || SettingExtension::GetBattleTimes() > 0)
    {
        SettingExtension::SetStepId(Step::Exercise);
    }
    else if (level > 0)
    {
        SettingExtension::SetStepId(Step::Battle);
    }
}

void GameController::InitAdventureInfo()
{
    const int mapId = SettingExtension::GetCurrentAdventureMapId(Constant::Configs::DefaultAdventureMapId);
    m_AdventureInfo = SettingExtension::GetAdventureInfo(mapId);
    if (m_AdventureInfo)
    {
        return;
    }
    const auto* maps = LoadedTable<DRAdventureMap>();
    const DRAdventureMap* first =
        maps != nullptr ? maps->GetDataRow([](const DRAdventureMap& row) { return row.MapId() == 1; })
                        : nullptr;
    if (first == nullptr)
    {
        framework::Log::Warning("Data is invalid.");
        return;
    }
    m_AdventureInfo = std::make_unique<AdventureInfo>(AdventureInfo::Create(*first));
}

} // namespace Pavondel2
