// Coins, jade, revenue and the quest reward of the game controller.
#include "framework/core/Log.h"
#include "framework/datatable/DataTableComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/business/GameForm.h"
#include "game/club/business/SourceBarForm.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRIncome.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/DRStory.h"
#include "game/data/rows/DRTask.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/CurrencyEventArgs.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/MobileSDKComponent.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

namespace
{
// Coins below this are rounding dust and do not count towards the first club's story target.
constexpr double AggregateCoinThreshold = 0.0001;
constexpr int StoryTypeAggregateCoin = 2;
constexpr int JadeFromTask = 3;

} // namespace

void GameController::AddCoin(double coin, bool showTip)
{
    if (!m_ClubInfo)
    {
        framework::Log::Warning("Coins changed with no club being played.");
        return;
    }
    if (coin > 0.0 && showTip)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, coin, 0.0);
    }
    const int clubId = m_ClubInfo->Id;
    SettingExtension::SetCoinCount(clubId, SettingExtension::GetCoinCount(clubId) + coin);
    if (coin > AggregateCoinThreshold && clubId == 1)
    {
        if (const auto* stories = LoadedTable<DRStory>())
        {
            const DRStory* story = stories->GetDataRow(
                [](const DRStory& row)
                { return row.Scene() == 1 && row.StoryType() == StoryTypeAggregateCoin; });
            const double aggregate = SettingExtension::Get1stSceneAggregateCoin();
            if (story != nullptr && aggregate < story->Target())
            {
                SettingExtension::Set1stSceneAggregateCoin(aggregate + coin);
            }
        }
    }
    UpdateCoin();
    GameEntry::Event->Fire(this, CoinChangedEventArgs::Fill());
}

void GameController::AddJadeCoin(double coin, int fromOrTo, bool showTip)
{
    // Reported before the change and for every change, a zero amount included.
    GameEntry::MobileSDK->SendEvent_Jade(fromOrTo);
    if (coin > 0.0 && showTip)
    {
        UIExtension::ShowMessageForm(*GameEntry::UI, 0.0, coin);
    }
    SettingExtension::SetJadeCoin(SettingExtension::GetJadeCoin() + coin);
    if (m_SourceBarForm != nullptr)
    {
        m_SourceBarForm->UpdateJadeCoin();
    }
    GameEntry::Event->Fire(this, JadeCoinChangedEventArgs::Fill());
}

void GameController::UpdateCoin()
{
    if (m_SourceBarForm != nullptr)
    {
        m_SourceBarForm->UpdateCoin();
    }
}

double GameController::CalSingleMinuteRevenue() const
{
    double revenue = 0.0;
    const auto* maps = LoadedTable<DRMap>();
    const auto* arenaRows = LoadedTable<DRArena>();
    const auto* incomeRows = LoadedTable<DRIncome>();
    const DRMap* map = maps != nullptr && m_ClubInfo ? maps->GetDataRow(m_ClubInfo->Id) : nullptr;
    if (map != nullptr && arenaRows != nullptr && incomeRows != nullptr)
    {
        using Attr = Constant::Configs::ArenaAttribute;
        for (const ArenaInfo& arena : m_ClubInfo->Arenas)
        {
            const AttributeInfo* count = arena.GetAttributeInfo(Attr::Count);
            const AttributeInfo* speed = arena.GetAttributeInfo(Attr::TeachingSpeed);
            const AttributeInfo* income = arena.GetAttributeInfo(Attr::TeachingIncome);
            if (count == nullptr || speed == nullptr || income == nullptr)
            {
                framework::Log::Warning("Arena {0} of club {1} lacks an attribute; it earns nothing.",
                                        arena.Index, m_ClubInfo->Id);
                continue;
            }
            auto arenaRow = [&](int attribute, int level)
            {
                return arenaRows->GetDataRow(
                    [&](const DRArena& row) {
                        return row.Type() == arena.Type && row.Attribute() == attribute &&
                               row.Level() == level;
                    });
            };
            const DRArena* countRow = arenaRow(Attr::Count, count->Level);
            const DRArena* speedRow = arenaRow(Attr::TeachingSpeed, speed->Level);
            const DRIncome* incomeRow = nullptr;
            for (const DRIncome* row : incomeRows->GetAllDataRows())
            {
                if (row->Type() == arena.Type && row->Lv() <= income->Level)
                {
                    incomeRow = row;
                }
            }
            if (countRow == nullptr || speedRow == nullptr || incomeRow == nullptr ||
                speedRow->Para() <= 0.0f)
            {
                framework::Log::Warning("Data is invalid.");
                continue;
            }
            // The income is worked in single precision, as shown to the player, then widened.
            const float arenaIncome =
                (incomeRow->Base() + incomeRow->Extra() *
                                         static_cast<float>(income->Level - incomeRow->Lv()) *
                                         static_cast<float>(incomeRow->Multiple())) *
                static_cast<float>(map->IncomeMutiple());
            revenue += static_cast<double>(arenaIncome) / static_cast<double>(speedRow->Para()) * 60.0 *
                       static_cast<double>(countRow->Para());
        }
    }
    return revenue + static_cast<double>(m_BaseRevenue);
}

void GameController::ClaimTaskReward()
{
    if (!m_ClubInfo)
    {
        framework::Log::Warning("No club to claim a quest reward in.");
        return;
    }
    const int clubId = m_ClubInfo->Id;
    const int taskId = SettingExtension::GetCurrentTaskId(clubId);
    const auto* tasks = LoadedTable<DRTask>();
    const DRTask* task = tasks != nullptr && taskId > 0 ? tasks->GetDataRow(taskId) : nullptr;
    // A quest is paid once: no current quest, an unknown one or one already claimed pays nothing.
    if (task == nullptr || SettingExtension::IsTaskFinished(taskId))
    {
        framework::Log::Warning("Quest '{0}' of club {1} has no reward to claim.", taskId, clubId);
        return;
    }
    if (task->Type() == DRTask::TaskType::BattleTimes)
    {
        SettingExtension::RemoveTaskBattleTimes();
    }
    else if (task->Type() == DRTask::TaskType::PassAdventureTimes)
    {
        SettingExtension::RemovePassedAdventureTimes(clubId);
    }
    // The quest is marked paid before the payment, so a listener of the change events cannot claim again.
    SettingExtension::SetIsTaskFinished(taskId, true);
    if (task->RewardType() == Currency::JadeCoin)
    {
        AddJadeCoin(task->Reward(), JadeFromTask, true);
    }
    else if (task->RewardType() == Currency::Coin)
    {
        AddCoin(task->Reward(), true);
    }
    const DRTask* next =
        tasks->GetDataRow([&](const DRTask& row) { return row.SceneId() == clubId && row.Id() > taskId; });
    SettingExtension::SetCurrentTaskId(clubId, next != nullptr ? next->Id() : -1);
    if (GameForm* form = GetGameForm())
    {
        form->UpdateBtnTaskStatus(false);
    }
}

} // namespace Pavondel2
