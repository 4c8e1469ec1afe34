/*
 * Runs the common life of an arena on a plot, from its showing to its hiding. OnInit reads tuning
 * values and finds parts once; each OnShow then resolves the build row, saved record and upgrade
 * rows, and asks for the coach and, after a build, the unlock effect. Those two are separate
 * entities, which become usable when OnAttached stores them. While shown, upgrade events replace
 * the rows and OnUpdate runs the reward clock. OnHide drops the rows and restores the look, so
 * that the same object can be shown again with other data.
 */
#include "game/club/arenas/BaseArena.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/TrainingTrainer.h"
#include "game/club/people/TrainerData.h"
#include "game/data/SettingExtension.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRArena.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRLibrary.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/entity/EntityExtension.h"

#include <cmath>

namespace Pavondel2
{

namespace
{

// The path of a part below root, as Transform::Find takes it.
std::string PathBelow(const engine::Transform& root, const engine::Transform& part)
{
    // Built from the part upwards, with each parent's name put in front. Root's own name is left
    // out: a part "Tree" inside "Arena" below root gives "Arena/Tree".
    std::string path = part.GetSceneObject()->name();
    for (const engine::Transform* parent = part.Parent(); parent != nullptr && parent != &root;
         parent = parent->Parent())
    {
        path = parent->GetSceneObject()->name() + "/" + path;
    }
    return path;
}

// A missing record or a missing attribute counts as level 1, so the row lookups in OnShow get a
// level to ask for in either case.
int AttributeLevel(const ArenaInfo* info, int attribute)
{
    const AttributeInfo* a = info != nullptr ? info->GetAttributeInfo(attribute) : nullptr;
    return a != nullptr ? a->Level : 1;
}

} // namespace

// Gives -1 as long as no data has been set.
int BaseArena::Index() const
{
    return m_Data != nullptr ? m_Data->m_Index : -1;
}

AreaPosition BaseArena::Position() const
{
    return m_Data != nullptr ? m_Data->m_AreaPosition : AreaPosition::Left;
}

void BaseArena::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    engine::SceneObject& object = *GetSceneObject();
    m_Configs = object.GetComponent<ArenaConfigs>();
    m_ArenaContainer = GetTransform()->Find("Arena");
    m_AnimationShow = engine::TweenAnimation::Find(object, "Show");
    m_AnimationScale = engine::TweenAnimation::Find(object, "Scale");

    // The member's initial value is its own fallback here, so a missing parameter leaves the
    // multiple at 1.03.
    m_BaseNum = ArenaTables::ParamFloat("Cost_Multiple", m_BaseNum);
    // The pair is in minutes, as DrawRewardInterval multiplies by 60; the fallback {1, 1}
    // therefore means a fixed interval of 60 seconds.
    const auto occur = ArenaTables::ParamIntPair("Reward_OccurTime", {1, 1});
    m_RewardOccurIntervalMin = occur.first;
    m_RewardOccurIntervalMax = occur.second;
    RewardDuration = ArenaTables::ParamFloat("Reward_CloseTime", 0.0f);
    RewardCoinMultiple = ArenaTables::ParamFloat("Reward_CoinMultiple", 0.0f);
    RewardJadeCoin = ArenaTables::ParamInt("Reward_JadeNum", 0);
    // These are weights rather than percentages: GetRewardType draws up to their sum, so they need
    // not add up to 1.
    const auto rates = ArenaTables::ParamFloatPair("CoinJade_Rate", {1.0f, 0.0f});
    RewardCoinRate = rates.first;
    RewardJadeCoinRate = rates.second;
    m_RewardBaseCoin = ArenaTables::ParamInt("Reward_BaseCoin", 0);

    // Remembered before a decoration can replace the sprite; OnHide puts it back.
    m_OriginalPlateSprite = SpriteRef::Of(m_Configs != nullptr ? m_Configs->ImgPlatform : nullptr);
}

void BaseArena::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    // The flag pairs each subscription with the one Unsubscribe in OnHide, so an upgrade is not
    // handled twice.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(UpgradeEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnUpgrade(sender, e); });
        m_Subscribed = true;
    }

    m_Data = GetEntityDataAs<ArenaData>();
    if (m_Data == nullptr)
    {
        framework::Log::Error("Arena shown without arena data.");
        return;
    }
    // The position set next is a local one, so it counts from the parent the arena is attached to.
    GameEntry::Entity->AttachEntity(Id(), m_Data->ParentEntityId, m_Data->ParentTransformPath);
    GetTransform()->SetLocalPosition(m_Data->Position());

    // The right side of the club shows mirrored arenas.
    if (m_ArenaContainer != nullptr)
    {
        engine::Vector3 scale = m_ArenaContainer->localScale();
        scale.x = m_Data->m_AreaPosition == AreaPosition::Right ? -1.0f : 1.0f;
        m_ArenaContainer->SetLocalScale(scale);
    }

    const auto* builds = ArenaTables::Get<DRBuild>();
    Build = builds != nullptr ? builds->GetDataRow(m_Data->m_BuildId) : nullptr;
    ClubInfo* club = GameController::Instance().GetClubInfo();
    // Must be set before GetArenaInfo is called, which returns null as long as this flag is false.
    m_HasArenaInfo = club != nullptr && club->GetArena(m_Data->m_Index) != nullptr;
    ArenaInfo* arenaInfo = GetArenaInfo();
    if (Build == nullptr || arenaInfo == nullptr)
    {
        framework::Log::Error("Arena of plot {0} has no build row {1} or no saved record.", m_Data->m_Index,
                              m_Data->m_BuildId);
        return;
    }

    // Saved decorations are put back without particles; those belong to a decoration that has just
    // been claimed.
    ApplyDecorations(arenaInfo, false);
    ShowTrainer();

    const ArenaType type = Build->Type();
    // FindArenaRow takes the arena type from Build, so Build has to be resolved by now.
    ArenaFacility = FindArenaRow(Constant::Configs::ArenaAttribute::Count,
                                 AttributeLevel(arenaInfo, Constant::Configs::ArenaAttribute::Count));
    ArenaTeachTime =
        FindArenaRow(Constant::Configs::ArenaAttribute::TeachingSpeed,
                     AttributeLevel(arenaInfo, Constant::Configs::ArenaAttribute::TeachingSpeed));
    // This is only logged and the showing goes on; without a teaching-time row CalTrainDuration
    // returns 0.
    if (ArenaFacility == nullptr || ArenaTeachTime == nullptr)
    {
        framework::Log::Error("Arena type {0} has no upgrade rows at all.", static_cast<int>(type));
    }
    ArenaTeachIncome = std::make_unique<IncomeUpgradeInfo>(
        type, Constant::Configs::ArenaAttribute::TeachingIncome, Build->BaseCost(),
        AttributeLevel(arenaInfo, Constant::Configs::ArenaAttribute::TeachingIncome), m_BaseNum);

    GetSceneObject()->SetName(engine::Format("{0} [{1}]", ToString(type), Id()));

    m_LibraryRowWarned = false;
    m_Building = m_Data->m_IsBuilding;
    if (m_Building)
    {
        // The effect is requested as a child of this arena. OnAttached stores it when it arrives,
        // which is what AnimationShowSequence waits for.
        auto effect = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                        Constant::Entity::EffectArenaUnlock, Id());
        effect->SetPosition({0.0f, 1.0f, 0.0f});
        effect->SetUseNativeRotation(true);
        EntityExtension::ShowEffectUnlockArena(*GameEntry::Entity, effect);
    }
    else
    {
        // "Show" first: a template may chain "Scale" to its end, and that restart must not outlive
        // the completion.
        if (m_AnimationShow != nullptr)
        {
            m_AnimationShow->DOComplete();
        }
        if (m_AnimationScale != nullptr)
        {
            m_AnimationScale->DOComplete();
        }
    }

    // Draws the first waiting time of this showing; later ones are drawn when a reward falls due.
    m_RewardOccurInterval = DrawRewardInterval();
}

// Undoes what OnShow and the decorations changed. The rows are only dropped, as they belong to the
// data tables, while the income object is owned here and destroyed.
void BaseArena::OnHide(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(UpgradeEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    // The appearance sequence uses this arena's members after its waits, so it must not run on
    // once the arena is hidden.
    StopAllSequences();
    Build = nullptr;
    ArenaTeachIncome.reset();
    ArenaFacility = nullptr;
    ArenaTeachTime = nullptr;
    Role = nullptr;
    // Back to the start, so that the next showing does not begin with tweens left at their end.
    if (m_AnimationScale != nullptr)
    {
        m_AnimationScale->DORewind();
    }
    if (m_AnimationShow != nullptr)
    {
        m_AnimationShow->DORewind();
    }
    if (m_Configs != nullptr)
    {
        m_OriginalPlateSprite.ApplyTo(m_Configs->ImgPlatform);
        for (DecorationMaterial* material : m_Configs->DecorationMaterials)
        {
            if (material != nullptr)
            {
                // The exact opposite of ApplyDecoration: discardable parts, which a decoration
                // hides, come back, and the parts it adds are hidden.
                material->GetSceneObject()->SetActive(material->Discardable);
            }
        }
    }
    m_HasArenaInfo = false;
    Entity::OnHide(isShutdown, userData);
}

// Children arrive some time after they were requested, so the trainer and the effect are null
// until this call. The class of the child decides which pointer is set; other children are passed
// to the base class only.
void BaseArena::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                           const std::any& userData)
{
    Entity::OnAttached(childEntity, parentTransform, userData);
    if (auto* trainer = dynamic_cast<TrainingTrainer*>(childEntity))
    {
        m_Trainer = trainer;
    }
    else if (auto* effect = dynamic_cast<UnlockArenaEffect*>(childEntity))
    {
        m_EffectUnlockArena = effect;
    }
}

// Compares pointers rather than classes, so a child that is no longer the stored one does not
// clear its successor.
void BaseArena::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Entity::OnDetached(childEntity, userData);
    if (childEntity != nullptr && childEntity == m_Trainer)
    {
        m_Trainer = nullptr;
    }
    else if (childEntity != nullptr && childEntity == m_EffectUnlockArena)
    {
        m_EffectUnlockArena = nullptr;
    }
}

void BaseArena::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Entity::OnUpdate(elapseSeconds, realElapseSeconds);
    CheckRewardAvailable(elapseSeconds);
}

// Income is recalculated inside the existing object, while speed swaps the row that
// CalTrainDuration reads. Other attributes are ignored here and left to the derived classes.
void BaseArena::UpgradeArena(int attribute, int level)
{
    if (attribute == Constant::Configs::ArenaAttribute::TeachingIncome)
    {
        if (ArenaTeachIncome != nullptr)
        {
            ArenaTeachIncome->Upgrade(level);
        }
    }
    else if (attribute == Constant::Configs::ArenaAttribute::TeachingSpeed)
    {
        const DRArena* row = FindArenaRow(attribute, level);
        // The old row stays in use when no new one is found, so run times remain valid.
        if (row == nullptr)
        {
            framework::Log::Error("No teaching-time row for level {0}.", level);
            return;
        }
        ArenaTeachTime = row;
    }
}

bool BaseArena::HasFreePosition()
{
    return ScaleAnimationCompleted();
}

const DRArena* BaseArena::FindArenaRow(int attribute, int level) const
{
    const auto* arenas = ArenaTables::Get<DRArena>();
    return arenas != nullptr && Build != nullptr ? ArenaRowOrLast(*arenas, Build->Type(), attribute, level)
                                                 : nullptr;
}

// Tries the exact level first, then scans the rows of the same type and attribute for the highest
// one. If the table ends at level 10, a request for level 12 gets the row of level 10; a level
// below the first one gets that row too. Null means that no row matches type and attribute.
const DRArena* BaseArena::ArenaRowOrLast(const framework::DataTable<DRArena>& table, ArenaType type,
                                         int attribute, int level)
{
    if (const DRArena* row = DRArena::Get(table, type, attribute, level))
    {
        return row;
    }
    // A level the table no longer has (a shortened table, a damaged save) keeps the arena at its
    // highest level rather than without places or with instant runs.
    const DRArena* last = nullptr;
    for (const DRArena* row : table.GetDataRows([type, attribute](const DRArena& r)
                                                { return r.Type() == type && r.Attribute() == attribute; }))
    {
        if (last == nullptr || row->Level() > last->Level())
        {
            last = row;
        }
    }
    if (last != nullptr)
    {
        framework::Log::Warning(
            "Arena type {0} has no row for attribute {1} at level {2}; level {3} stands in.",
            static_cast<int>(type), attribute, level, last->Level());
    }
    return last;
}

// Rounds instead of cutting off, so a float stored as 2.9999 still gives 3 places. In the default
// rounding mode 2.5 gives 2 and 3.5 gives 4.
int BaseArena::PlaceCount(const DRArena* row)
{
    return row != nullptr ? static_cast<int>(std::nearbyint(row->Para())) : 0;
}

// Without the decoration table the result is empty, just as for a record with no decorations.
std::vector<const DRDecorate*> BaseArena::SavedDecorations(const ArenaInfo& arenaInfo)
{
    std::vector<const DRDecorate*> rows;
    const auto* decorates = ArenaTables::Get<DRDecorate>();
    if (decorates == nullptr)
    {
        return rows;
    }
    for (const DecorationInfo& info : arenaInfo.Decorations)
    {
        if (const DRDecorate* row = decorates->GetDataRow(info.Id))
        {
            rows.push_back(row);
        }
        else
        {
            framework::Log::Warning("Saved decoration {0} has no row; it is left out.", info.Id);
        }
    }
    return rows;
}

void BaseArena::ApplyDecorations(const ArenaInfo* arenaInfo, bool playEffect)
{
    if (arenaInfo == nullptr)
    {
        return;
    }
    // The record's order matters: of two platform decorations that both name an image, the later
    // one decides the sprite. ApplyDecoration is virtual, so derived classes can handle each row
    // their own way.
    for (const DRDecorate* row : SavedDecorations(*arenaInfo))
    {
        ApplyDecoration(*row, playEffect);
    }
}

void BaseArena::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    using Type = DRDecorate::DecorationType;
    const Type type = decoration.Type();
    if (m_Configs == nullptr)
    {
        return;
    }
    // The range test relies on the order of the enum: each value from Exclusive to Flower is
    // treated as a decoration made of scene parts, so a new value placed between them is too.
    if (type >= Type::Exclusive && type <= Type::Flower)
    {
        for (DecorationMaterial* material : m_Configs->DecorationMaterials)
        {
            if (material == nullptr || material->Type != type)
            {
                continue;
            }
            engine::SceneObject* object = material->GetSceneObject();
            // Discardable parts are the ones the decoration replaces. They are switched off and
            // get no particles.
            if (material->Discardable)
            {
                object->SetActive(false);
                continue;
            }
            object->SetActive(true);
            if (playEffect)
            {
                // The carpet lies on the platform and the tree stands in the mirrored container.
                ShowDecorationEffect(decoration, Id(), PathBelow(*GetTransform(), *object->GetTransform()),
                                     material->EffectPosition);
            }
        }
    }
    else if (type == Type::Platform && m_Configs->ImgPlatform != nullptr)
    {
        const auto& names = decoration.ReplaceImageNames();
        // Only the first name is used. A row without names leaves the sprite as it is, but its
        // particles can still play.
        if (names.has_value() && !names->empty())
        {
            m_Configs->ImgPlatform->SetSprite(SceneAtlasName, (*names)[0]);
        }
        if (playEffect)
        {
            ShowDecorationEffect(decoration, Id(), m_Configs->ImgPlatform->GetSceneObject()->name(),
                                 engine::Vector3{0.0f, 0.0f, 0.0f});
        }
    }
}

// Callers should use the pointer at once and not keep it, and must expect null before a successful
// showing and after OnHide.
ArenaInfo* BaseArena::GetArenaInfo() const
{
    if (!m_HasArenaInfo || m_Data == nullptr)
    {
        return nullptr;
    }
    ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->GetArena(m_Data->m_Index) : nullptr;
}

float BaseArena::CalTrainDuration() const
{
    if (ArenaTeachTime == nullptr)
    {
        return 0.0f;
    }
    std::optional<float> libraryTime;
    const ArenaInfo* arenaInfo = GetArenaInfo();
    // Study level 0 means no library bonus yet, so no row is looked up and no warning is logged
    // for it.
    if (arenaInfo != nullptr && arenaInfo->Level > 0 && Build != nullptr)
    {
        if (const DRLibrary* row = FindLibraryRow(Build->Type(), arenaInfo->Level))
        {
            libraryTime = row->Time();
        }
    }
    return CalTrainDuration(ArenaTeachTime->Para(), libraryTime, GameController::Instance().InDoubleStudy);
}

// May return null when the type has no library row at all; the caller then leaves the run at its
// full length.
const DRLibrary* BaseArena::FindLibraryRow(ArenaType type, int level) const
{
    const auto* libraries = ArenaTables::Get<DRLibrary>();
    if (libraries == nullptr)
    {
        return nullptr;
    }
    if (const DRLibrary* row = DRLibrary::Get(*libraries, type, level))
    {
        return row;
    }
    // Like a missing upgrade level, a study level the table lacks counts as the type's highest one;
    // runs ask for it often, so it is told once per showing.
    const DRLibrary* last = DRLibrary::GetLast(*libraries, type);
    // The flag is mutable because this lookup is const, and OnShow clears it for each new showing.
    if (!m_LibraryRowWarned)
    {
        m_LibraryRowWarned = true;
        framework::Log::Warning("Arena type {0} has no library row for study level {1}; {2}.",
                                static_cast<int>(type), level,
                                last != nullptr ? engine::Format("level {0} stands in", last->Lv())
                                                : std::string("the run is not shortened"));
    }
    return last;
}

// The library value is the share of time saved, and the boost halves what is left: 10 seconds with
// 0.2 saved give 8, and 4 during double study. Without a library value the first step is skipped.
float BaseArena::CalTrainDuration(float para, std::optional<float> libraryTime, bool inDoubleStudy)
{
    float t = para;
    if (libraryTime.has_value())
    {
        t = t * (1.0f - *libraryTime);
    }
    if (inDoubleStudy)
    {
        t = t * 0.5f;
    }
    return t;
}

Currency BaseArena::RewardTypeFor(int guideStep, float coinRate, float r)
{
    if (guideStep < Constant::Configs::GuideStep::UpgradeTreasure)
    {
        return Currency::Coin;
    }
    return r < coinRate ? Currency::Coin : Currency::JadeCoin;
}

Currency BaseArena::GetRewardType() const
{
    const int step = SettingExtension::GetStepId();
    // The same step test as in RewardTypeFor, made early so that no random number is drawn during
    // that part of the tutorial.
    if (step < Constant::Configs::GuideStep::UpgradeTreasure)
    {
        return Currency::Coin;
    }
    const float r = engine::Random::Shared().Range(0.0f, RewardCoinRate + RewardJadeCoinRate);
    return RewardTypeFor(step, RewardCoinRate, r);
}

// One minute of revenue times the multiple, plus a fixed base. With 200 a minute, a multiple of 3
// and a base of 50 the reward is 650; without any revenue the base remains.
double BaseArena::GetCoinReward() const
{
    return GameController::Instance().CalSingleMinuteRevenue() * static_cast<double>(RewardCoinMultiple) +
           static_cast<double>(m_RewardBaseCoin);
}

// Meant for an arena shown with m_IsBuilding set, since only then does OnShow request the effect
// that the sequence waits for. The tween starts at once and does not wait for it.
void BaseArena::PlayAnimationShow()
{
    if (m_AnimationShow != nullptr)
    {
        m_AnimationShow->DORestart();
    }
    StartSequence(AnimationShowSequence());
}

engine::Sequence BaseArena::AnimationShowSequence()
{
    // The effect is an entity of its own and may not be attached yet when the sequence starts.
    co_await engine::WaitUntil([this] { return m_EffectUnlockArena != nullptr; });
    SoundExtension::PlaySound(Constant::Sound::Built);
    m_EffectUnlockArena->PlayEffect();
    co_await engine::WaitForSeconds(ShowAnimationDuration);
    // Checked again because OnDetached may have cleared the pointer during the wait.
    if (m_EffectUnlockArena != nullptr)
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *m_EffectUnlockArena);
    }
    m_Building = false;
}

// The particles become a child of the given entity at that path, with their count and scale taken
// from the decoration row. Each call creates new data with its own serial id.
void BaseArena::ShowDecorationEffect(const DRDecorate& decoration, int parentId, const std::string& path,
                                     const engine::Vector3& position)
{
    auto data = std::make_shared<DecorationEffectData>(EntityExtension::GenerateSerialId(),
                                                       Constant::Entity::EffectDecoration, parentId, path,
                                                       decoration.PCount(), decoration.PScale());
    data->SetPosition(position);
    EntityExtension::ShowEffectDecoration(*GameEntry::Entity, data);
}

// The event reaches each subscribed arena, so those for another plot or another kind of upgrade
// are dropped first.
void BaseArena::OnUpgrade(const void* /*sender*/, const framework::GameEventArgs& e)
{
    const auto* args = dynamic_cast<const UpgradeEventArgs*>(&e);
    if (args == nullptr || m_Data == nullptr || args->Index != Index() ||
        args->UpgradeType != DRUpgradeUI::UpgradeType::Arena)
    {
        return;
    }
    // The saved record holds the level; the event only says which attribute changed.
    ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* info = club != nullptr ? club->GetArena(Index()) : nullptr;
    const AttributeInfo* attribute = info != nullptr ? info->GetAttributeInfo(args->Attribute) : nullptr;
    if (attribute == nullptr)
    {
        framework::Log::Error("Upgrade of plot {0} attribute {1} has no saved level.", Index(),
                              args->Attribute);
        return;
    }
    UpgradeArena(args->Attribute, attribute->Level);
}

const DRRole* BaseArena::FindCoachRole()
{
    const auto* roles = ArenaTables::Get<DRRole>();
    return roles != nullptr
               ? roles->GetDataRow(
                     [](const DRRole& r)
                     { return r.Type() == DRRole::RoleType::Trainer && r.Building() == ArenaType::None; })
               : nullptr;
}

// Only requests the coach: Trainer() stays null until OnAttached receives the entity. Role is set
// even before that, and without a role row no coach is requested.
void BaseArena::ShowTrainer()
{
    Role = FindCoachRole();
    if (Role == nullptr)
    {
        framework::Log::Error("No coach role row for the arena.");
        return;
    }
    auto data = std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), Id(), "TutorPlate",
                                              Role->Id(), Role->Prefab());
    data->SetPosition({0.0f, 0.4f, 0.0f});
    EntityExtension::ShowTrainingTrainer(*GameEntry::Entity, data);
}

// The clock stands still while a reward is waiting to be taken and before the tutorial reaches its
// step, so that time does not count towards the next reward. When one falls due, the timer
// restarts at 0 and a new interval is drawn.
void BaseArena::CheckRewardAvailable(float elapseSeconds)
{
    if (RewardOccurred || SettingExtension::GetStepId() < Constant::Configs::GuideStep::TransformTrainee)
    {
        return;
    }
    m_RewardOccurTimer += elapseSeconds;
    if (m_RewardOccurInterval <= m_RewardOccurTimer)
    {
        RewardOccurred = true;
        m_RewardOccurTimer = 0.0f;
        m_RewardOccurInterval = DrawRewardInterval();
    }
}

// With a minimum of 2 and a maximum of 4 the result is 120, 180 or 240 seconds, never a value in
// between.
float BaseArena::DrawRewardInterval() const
{
    const int minutes =
        engine::Random::Shared().RangeInclusive(m_RewardOccurIntervalMin, m_RewardOccurIntervalMax);
    return static_cast<float>(minutes * 60);
}

// An arena without a "Scale" tween counts as finished; otherwise HasFreePosition would never let a
// trainee start there.
bool BaseArena::ScaleAnimationCompleted() const
{
    return m_AnimationScale == nullptr || m_AnimationScale->IsComplete();
}

} // namespace Pavondel2
