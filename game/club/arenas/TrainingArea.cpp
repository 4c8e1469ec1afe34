/*
 * Runs one arena plot of the club scene: it requests the empty-plot or arena entity that belongs
 * there, keeps the waiting line in front of it and reskins its ground. Showing an entity is only a
 * request; OnAttached later matches the arrival by plot index and fills the pointers that taps,
 * updates and the build sequence read, and OnDetached clears them. The enqueue and dequeue calls,
 * the frame update and the walk sequences share m_Trainees under the rules of TrainingLine.
 * BuildArena turns an empty plot into a built one through a sequence that waits on those attached
 * pointers. OnHide restores the ground and ends the sequences before it empties the line.
 */
#include "game/club/arenas/TrainingArea.h"

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "game/club/arenas/ArenaData.h"
#include "game/club/arenas/ArenaEvents.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/arenas/BuildForm.h"
#include "game/club/arenas/BuildTrainer.h"
#include "game/club/arenas/EmptyArena.h"
#include "game/club/arenas/TrainingLine.h"
#include "game/club/business/GameScene.h"
#include "game/club/people/Trainee.h"
#include "game/club/people/TrainerData.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDecorate.h"
#include "game/data/rows/DRRole.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/entity/EntityExtension.h"
#include "game/frame/ui/UIExtension.h"

namespace Pavondel2
{

void TrainingArea::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    QueueArea::Deserialize(fields, refs);
    refs.Bind(fields, "transFlag", TransFlag);
    refs.Bind(fields, "txtFlag", TxtFlag);
    if (const auto it = fields.find("imgGrassEdges"); it != fields.end() && it->is_array())
    {
        // The list gets its full length before any binding, so no slot moves while later ones are
        // bound. An entry that is not a string leaves its slot null: a list of path, number, path
        // gives three slots with the middle one empty, which is why the loops over the edges test
        // for null.
        ImgGrassEdges.assign(it->size(), nullptr);
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            if ((*it)[i].is_string())
            {
                refs.BindPath((*it)[i].get<std::string>(), "imgGrassEdges", ImgGrassEdges[i]);
            }
        }
    }
}

void TrainingArea::OnInit()
{
    QueueArea::OnInit();
    m_Name = GetSceneObject()->name();
    if (TransFlag != nullptr)
    {
        m_AnimationFlagShow = engine::TweenAnimation::Find(*TransFlag->GetSceneObject(), "Show");
    }
    m_ImgBg = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    // Taken before any decoration is applied, because OnHide uses it to give the plot its plain
    // ground back.
    m_OriginalBgSprite = SpriteRef::Of(m_ImgBg);
    for (engine::SpriteRenderer* edge : ImgGrassEdges)
    {
        if (edge != nullptr)
        {
            // One sprite stands for all edges: the first bound edge supplies it and OnHide applies
            // it to the whole list, so the edges are expected to start with the same sprite.
            m_ImgGrassEdgeSprite = SpriteRef::Of(edge);
            break;
        }
    }
}

void TrainingArea::OnShow(GameScene* parent, const std::any& userData)
{
    QueueArea::OnShow(parent, userData);
    m_Scene = parent;
    // The pointer form of any_cast gives null on a wrong type instead of throwing. The plot then
    // logs the error and goes on with the index it already had, which is 0 at first.
    if (const int* index = std::any_cast<int>(&userData))
    {
        m_Index = *index;
    }
    else
    {
        framework::Log::Error("Arena plot '{0}' shown without its index.", m_Name);
    }
    // A plot reused for another club waits for its own empty plot or arena again.
    m_Ready = false;
    // The flag keeps a second OnShow without an OnHide in between from registering the handler
    // twice, which would apply each decoration event twice.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(ApplyDecorationEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnApplyDecoration(sender, e); });
        m_Subscribed = true;
    }
    m_MaxQueueLength = ArenaTables::ParamInt("Max_Queue", m_MaxQueueLength);

    ClubInfo* club = GameController::Instance().GetClubInfo();
    m_HasInfo = club != nullptr && club->GetArena(m_Index) != nullptr;
    const int sceneId = parent != nullptr ? parent->Id() : 0;
    if (Info() != nullptr)
    {
        if (m_AnimationFlagShow != nullptr)
        {
            // An arena that was already there has its flag up at once, so the animation jumps to
            // its end; a fresh build plays it from the start in BuildSequence.
            m_AnimationFlagShow->DOComplete();
        }
        SetFlagTitle();
        const auto* builds = ArenaTables::Get<DRBuild>();
        m_Build = builds != nullptr ? DRBuild::GetByType(*builds, Info()->Type) : nullptr;
        if (m_Build == nullptr)
        {
            framework::Log::Error("Plot {0} holds an arena of type {1} that no build row has.", m_Index,
                                  static_cast<int>(Info()->Type));
            // Neither an arena nor an empty plot is requested on this path, so m_Ready stays
            // false.
            return;
        }
        ShowArena(sceneId, *m_Build, false);
        // Saved decorations are restored without their effect, which is kept for newly claimed
        // ones.
        ApplyDecorations(Info(), false);
    }
    else
    {
        EntityExtension::ShowEmptyArena(
            *GameEntry::Entity,
            std::make_shared<EmptyAreaData>(EntityExtension::GenerateSerialId(), sceneId, m_Name, m_Index));
    }
}

// Every kind gets the same data object; the kind only picks which entity is requested. m_Arena is
// not set on return but when OnAttached receives the arena.
void TrainingArea::ShowArena(int parentId, const DRBuild& build, bool isBuilding)
{
    auto data = std::make_shared<ArenaData>(EntityExtension::GenerateSerialId(), parentId, m_Name,
                                            build.Entity(), m_Index, build.Id(), isBuilding);
    data->SetUseNativeScale(true);
    data->m_AreaPosition = Position;
    data->SetPosition({0.0f, 0.3f, 0.0f});
    framework::EntityComponent& entities = *GameEntry::Entity;
    switch (ArenaKindFor(build))
    {
    case ArenaKind::Balance:
        EntityExtension::ShowBalanceArena(entities, data);
        break;
    case ArenaKind::PlumPile:
        EntityExtension::ShowPlumPileArena(entities, data);
        break;
    case ArenaKind::Sword:
        EntityExtension::ShowSwordArena(entities, data);
        break;
    case ArenaKind::LiftRock:
        EntityExtension::ShowLiftRockArena(entities, data);
        break;
    case ArenaKind::Archery:
        EntityExtension::ShowArcheryArena(entities, data);
        break;
    case ArenaKind::NotFixed:
        EntityExtension::ShowNotFixedArena(entities, data);
        break;
    case ArenaKind::None:
        framework::Log::Error("Build row {0} shows no arena kind.", build.Id());
        break;
    }
}

// The show type is tested before the arena type, so the same type can end differently: Stone under
// BuildFacility gives LiftRock, but under ExpansionStaff it gives None.
TrainingArea::ArenaKind TrainingArea::ArenaKindFor(const DRBuild& build)
{
    switch (build.ShowType())
    {
    case DRBuild::ArenaShowType::ExpansionStaff:
        if (build.Type() == ArenaType::Balance)
        {
            return ArenaKind::Balance;
        }
        if (build.Type() == ArenaType::PlumPile)
        {
            return ArenaKind::PlumPile;
        }
        return ArenaKind::None;
    case DRBuild::ArenaShowType::BuildFacility:
        if (build.Type() == ArenaType::Sword)
        {
            return ArenaKind::Sword;
        }
        if (build.Type() == ArenaType::Stone)
        {
            return ArenaKind::LiftRock;
        }
        if (build.Type() == ArenaType::Archery)
        {
            return ArenaKind::Archery;
        }
        // Facilities without a kind of their own share this one, so a new arena type under
        // BuildFacility lands here until it gets a branch above.
        return ArenaKind::NotFixed;
    default:
        return ArenaKind::None;
    }
}

void TrainingArea::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    QueueArea::OnUpdate(elapseSeconds, realElapseSeconds);
    // Until all trainees are loaded and the arena is attached, nobody is started and no gap in a
    // restored line closes, since UpdateHead does both.
    if (!GameController::Instance().IsAllTraineesLoaded() || m_Arena == nullptr || m_Trainees.empty())
    {
        return;
    }
    // The arena kind decides whether the head really starts; otherwise it is tried again next frame.
    if (Trainee* head = TrainingLine::UpdateHead(m_Trainees, m_Arena->HasFreePosition()))
    {
        StartAction(head);
    }
}

void TrainingArea::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                              const std::any& userData)
{
    QueueArea::OnAttached(childEntity, parentTransform, userData);
    if (auto* empty = dynamic_cast<EmptyArena*>(childEntity))
    {
        if (empty->Index() == m_Index)
        {
            m_EmptyArena = empty;
            m_Ready = true;
        }
    }
    else if (auto* arena = dynamic_cast<BaseArena*>(childEntity))
    {
        if (arena->Index() == m_Index)
        {
            m_Arena = arena;
            // The arena's link back to the plot is set together with m_Arena and cleared together
            // with it in OnDetached.
            arena->TrainingArea = this;
            m_Ready = true;
        }
    }
    else if (auto* builder = dynamic_cast<BuildTrainer*>(childEntity))
    {
        if (builder->Index() == m_Index)
        {
            // The builder does not make the plot ready; BuildSequence polls this pointer to learn
            // that it has arrived.
            m_BuildEffect = builder;
        }
    }
}

void TrainingArea::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    QueueArea::OnDetached(childEntity, userData);
    // A null child would compare equal to an unset pointer below. With m_EmptyArena set and
    // m_Arena null it would reach the arena branch and dereference null.
    if (childEntity == nullptr)
    {
        return;
    }
    if (childEntity == m_EmptyArena)
    {
        m_EmptyArena = nullptr;
    }
    else if (childEntity == m_Arena)
    {
        m_Arena->TrainingArea = nullptr;
        m_Arena = nullptr;
    }
    else if (childEntity == m_BuildEffect)
    {
        m_BuildEffect = nullptr;
    }
}

void TrainingArea::OnHide()
{
    QueueArea::OnHide();
    if (m_Subscribed)
    {
        GameEntry::Event->Unsubscribe(ApplyDecorationEventArgs::EventId(), this);
    }
    m_Subscribed = false;
    // Must come before the line is cleared: the walks hold references to m_Trainees and to their
    // visitors, and a build or decoration sequence could otherwise go on working on a hidden plot.
    StopAllSequences();
    m_OriginalBgSprite.ApplyTo(m_ImgBg);
    for (engine::SpriteRenderer* edge : ImgGrassEdges)
    {
        m_ImgGrassEdgeSprite.ApplyTo(edge);
    }
    m_HasInfo = false;
    m_Build = nullptr;
    // Only the pointers are dropped; the visitors are not destroyed here and their own queue
    // fields stay as they were.
    m_Trainees.clear();
}

void TrainingArea::OnClick()
{
    if (Info() != nullptr)
    {
        // A tap is swallowed while the arena is still on its way or being built, so neither form
        // opens over a running build.
        if (m_Arena == nullptr || m_Arena->Building())
        {
            return;
        }
        UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::ExerciseUpgradeForm,
                                std::shared_ptr<TaskSourceData>(std::make_shared<UpgradeFormData>(
                                    m_Index, DRUpgradeUI::UpgradeType::Arena)));
        return;
    }
    BuildForm::Open(m_Index);
}

bool TrainingArea::Enqueue(Trainee* trainee)
{
    // The null test has to come first because the visitor is dereferenced after it. A full line
    // refuses the visitor before touching its queue fields.
    if (trainee == nullptr || !TrainingLine::Enqueue(m_Trainees, *trainee, m_MaxQueueLength))
    {
        return false;
    }
    // The line and the visitor are passed by reference and must outlive the walk. With the default
    // gap of 0.5, a visitor joining two others gets place 2 and walks to 1.0 below the entrance.
    StartSequence(TrainingLine::Walk(m_Trainees, *trainee, GetEntrancePosition(), m_GapInQueue));
    return true;
}

// The index is ignored: the place comes from the visitor's own m_QueueOrder. The length limit is
// not applied either, so a restored line may be longer than m_MaxQueueLength.
void TrainingArea::Enqueue(Trainee* trainee, int /*index*/)
{
    // A restored visitor keeps its saved place; a visitor shown twice stays in the line once.
    if (trainee == nullptr || TrainingLine::IndexInLine(m_Trainees, *trainee) >= 0)
    {
        return;
    }
    TrainingLine::EnqueueRestored(m_Trainees, *trainee);
    StartSequence(TrainingLine::Walk(m_Trainees, *trainee, GetEntrancePosition(), m_GapInQueue));
}

bool TrainingArea::Dequeue(Trainee* trainee)
{
    if (trainee == nullptr)
    {
        return false;
    }
    // When the head leaves places 0, 1 and 2, the others become 0 and 1. Their walks see the
    // changed position in the list and set off for the new place.
    return TrainingLine::Dequeue(m_Trainees, *trainee);
}

void TrainingArea::StartAction(Trainee* trainee)
{
    if (m_Arena != nullptr)
    {
        // Nothing here takes the visitor out of the line; that is left to Dequeue.
        m_Arena->StartTraining(trainee);
    }
}

void TrainingArea::StopAction(Trainee* trainee)
{
    if (m_Arena != nullptr)
    {
        m_Arena->StopTraining(trainee);
    }
}

engine::Vector3 TrainingArea::GetQueueEndPosition()
{
    // For example, a limit of 5 with 8 visitors bound here and a gap of 0.5 counts 5 places, so
    // the target lies 2.5 below the entrance before the random spread.
    return TrainingLine::GetQueueEndPosition(GetEntrancePosition(), Position, m_MaxQueueLength,
                                             m_TotalTraineeCount, m_GapInQueue, engine::Random::Shared());
}

ArenaInfo* TrainingArea::Info() const
{
    // The record can exist before the plot shows it, as it does after a paid build. This flag
    // keeps the plot acting as empty until BuildArena or OnShow looks the record up.
    if (!m_HasInfo)
    {
        return nullptr;
    }
    ClubInfo* club = GameController::Instance().GetClubInfo();
    return club != nullptr ? club->GetArena(m_Index) : nullptr;
}

void TrainingArea::BuildArena(int parentId, const DRBuild* build)
{
    if (build == nullptr)
    {
        framework::Log::Error("Plot {0} asked to build without a build row.", m_Index);
        return;
    }
    m_Build = build;
    ClubInfo* club = GameController::Instance().GetClubInfo();
    // Set before the sequence starts, so from now on a tap takes the built branch of OnClick and
    // cannot open the build form again.
    m_HasInfo = club != nullptr && club->GetArena(m_Index) != nullptr;
    StartSequence(BuildSequence(parentId));
}

engine::Sequence TrainingArea::BuildSequence(int parentId)
{
    // Held in a local so that the steps after each wait keep using the row this build began with,
    // whatever happens to m_Build.
    const DRBuild* build = m_Build;
    const DRRole* role = BaseArena::FindCoachRole();
    if (role != nullptr)
    {
        EntityExtension::ShowBuildTrainer(
            *GameEntry::Entity, std::make_shared<TrainerData>(EntityExtension::GenerateSerialId(), parentId,
                                                              m_Name, m_Index, role->Id(), role->Prefab()));
    }
    else
    {
        framework::Log::Error("No builder role row; plot {0} builds without a builder.", m_Index);
    }
    // Requested at the start so the arena can load while the builder works; it is revealed only
    // near the end.
    ShowArena(parentId, *build, true);
    if (m_EmptyArena != nullptr)
    {
        m_EmptyArena->HideBuildSign();
    }
    // The build form would cover the show, so the builder starts only once it has closed.
    co_await engine::WaitWhile([] { return IsFormOpenOrLoading(UIFormId::BuildForm); });

    if (role != nullptr)
    {
        co_await engine::WaitUntil([this] { return m_BuildEffect != nullptr && m_BuildEffect->Ready(); });
        framework::Log::Info("The builder starts work on plot {0}.", m_Index);
        m_BuildEffect->PlayBuildAction();
        co_await engine::WaitForSeconds(m_BuildEffect->GetBuildActionLength());
        // Checked again because OnDetached may have cleared the pointer during the wait.
        if (m_BuildEffect != nullptr)
        {
            m_BuildEffect->PlayEffectWipe();
            if (m_EmptyArena != nullptr)
            {
                m_EmptyArena->PlayAnimationFade();
            }
            co_await m_BuildEffect->WaitForEffectWipeCompletion();
        }
    }

    // A row without an arena kind never brings an arena; waiting for one would hang the plot.
    if (ArenaKindFor(*build) != ArenaKind::None)
    {
        co_await engine::WaitUntil([this] { return m_Arena != nullptr; });
    }
    SetFlagTitle();
    if (m_AnimationFlagShow != nullptr)
    {
        m_AnimationFlagShow->DORestart();
    }
    if (m_Arena != nullptr)
    {
        m_Arena->PlayAnimationShow();
        framework::Log::Info("Plot {0} shows its new {1} arena.", m_Index, ToString(build->Type()));
    }
    // The builder and the empty plot go last, after the arena's show has started, so the ground is
    // not left bare in between.
    if (m_BuildEffect != nullptr)
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *m_BuildEffect);
    }
    if (m_EmptyArena != nullptr)
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *m_EmptyArena);
    }
}

void TrainingArea::SetFlagTitle()
{
    if (TxtFlag == nullptr)
    {
        return;
    }
    const auto& titles = Constant::Configs::AreaTitle;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index without a title leaves the text as it is.
    if (m_Index >= 0 && m_Index < static_cast<int>(titles.size()))
    {
        TxtFlag->SetText(titles[static_cast<std::size_t>(m_Index)]);
    }
}

void TrainingArea::ApplyDecorations(const ArenaInfo* arenaInfo, bool playEffect)
{
    if (arenaInfo == nullptr)
    {
        return;
    }
    // Each floor row sets the same sprites, so where several are saved the later one in this list
    // wins.
    for (const DRDecorate* row : BaseArena::SavedDecorations(*arenaInfo))
    {
        ApplyDecoration(*row, playEffect);
    }
}

void TrainingArea::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    if (decoration.Type() != DRDecorate::DecorationType::Floor)
    {
        return;
    }
    const auto& names = decoration.ReplaceImageNames();
    // The first name is for the ground, the second for all edges. A row with one name changes only
    // the ground, and one without names keeps both but can still play its effect.
    if (names.has_value() && !names->empty())
    {
        if (m_ImgBg != nullptr)
        {
            m_ImgBg->SetSprite(SceneAtlasName, (*names)[0]);
        }
        if (names->size() >= 2)
        {
            for (engine::SpriteRenderer* edge : ImgGrassEdges)
            {
                if (edge != nullptr)
                {
                    edge->SetSprite(SceneAtlasName, (*names)[1]);
                }
            }
        }
    }
    if (playEffect && m_Scene != nullptr)
    {
        BaseArena::ShowDecorationEffect(decoration, m_Scene->Id(), m_Name, engine::Vector3{0.0f, 0.0f, 0.0f});
    }
}

void TrainingArea::OnApplyDecoration(const void* sender, const framework::GameEventArgs& e)
{
    const auto* args = dynamic_cast<const ApplyDecorationEventArgs*>(&e);
    // Each shown plot subscribes to this event, so the index picks the one that is meant. A null
    // row is dropped here because the sequence dereferences it after its wait.
    if (args == nullptr || args->Index != m_Index || args->Decorate == nullptr)
    {
        return;
    }
    StartSequence(ApplyDecorationSequence(sender, args->Decorate));
}

engine::Sequence TrainingArea::ApplyDecorationSequence(const void* /*sender*/, const DRDecorate* decoration)
{
    // Decorations are claimed on the arena upgrade form; they show once it has closed.
    co_await engine::WaitWhile([] { return IsFormOpenOrLoading(UIFormId::ExerciseUpgradeForm); });
    ApplyDecoration(*decoration, true);
    // Read after the wait, so the decoration goes to the arena attached at that moment. It gets
    // decorations of every type, while the plot itself reacts to floors only.
    if (m_Arena != nullptr)
    {
        m_Arena->ApplyDecoration(*decoration, true);
    }
}

} // namespace Pavondel2
