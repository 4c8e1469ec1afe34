/*
 * Runs the training stations of the club's arenas: a shared base attaches a station to its parent
 * and handles its built effect, and each kind adds its own sprites and its reaction to the
 * trainee. OnInit finds the parts and remembers their template sprites, OnShow attaches and places
 * the station, ApplyDecoration swaps sprites by their position in the decoration's name list, and
 * OnHide puts the remembered sprites back so the instance can be shown again undecorated. Dart
 * box, lifting rock and archery target also listen to game events between show and hide, with a
 * flag that keeps each subscription single. Timed reactions run as sequences, which hiding stops.
 */
#include "game/club/arenas/Facility.h"

#include "engine/animation/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/BaseArena.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/data/records/ArenaInfo.h"
#include "game/data/records/ClubInfo.h"
#include "game/data/rows/DRDecorate.h"
#include "game/frame/BoostEventArgs.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

namespace
{

// Gives null when the template has no child at that path; SetSceneSprite and SetPartVisible accept
// such a null, so a part may be left out.
engine::SpriteRenderer* RendererAt(engine::Transform& root, const char* path)
{
    engine::Transform* child = root.Find(path);
    return child != nullptr ? child->GetSceneObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Callers test the result before playing it, so a station without the tween still works, just
// without that movement.
engine::TweenAnimation* TweenAt(engine::Transform& root, const char* path)
{
    engine::Transform* child = root.Find(path);
    return child != nullptr ? child->GetSceneObject()->GetComponent<engine::TweenAnimation>() : nullptr;
}

// The name at index i of the decoration's sprites, or null.
const std::string* ImageName(const DRDecorate& decoration, std::size_t i)
{
    // A missing list and a list that is too short both give null: with two names, index 1 is found
    // and index 2 is not.
    const auto& names = decoration.ReplaceImageNames();
    return names.has_value() && names->size() > i ? &(*names)[i] : nullptr;
}

void SetSceneSprite(engine::SpriteRenderer* renderer, const std::string* name)
{
    // A null name means the decoration says nothing about this part, so the sprite it has now
    // stays.
    if (renderer != nullptr && name != nullptr)
    {
        renderer->SetSprite(SceneAtlasName, *name);
    }
}

void SetPartVisible(engine::SpriteRenderer* renderer, bool visible)
{
    // Switches the part's scene object and leaves its sprite alone, so a sprite set while the part
    // is hidden is the one seen when it returns.
    if (renderer != nullptr)
    {
        renderer->GetSceneObject()->SetActive(visible);
    }
}

bool IsFacilityDecoration(const DRDecorate& decoration)
{
    return decoration.Type() == DRDecorate::DecorationType::Facility;
}

// The station decoration saved for the club's arena of that type, or null.
const DRDecorate* SavedFacilityDecoration(ArenaType type)
{
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* arena = club != nullptr ? club->GetArena(type) : nullptr;
    const auto* decorates = ArenaTables::Get<DRDecorate>();
    if (arena == nullptr || decorates == nullptr)
    {
        return nullptr;
    }
    // The first saved decoration of the facility type wins; ids without a table row are skipped.
    for (const DecorationInfo& info : arena->Decorations)
    {
        const DRDecorate* row = decorates->GetDataRow(info.Id);
        if (row != nullptr && IsFacilityDecoration(*row))
        {
            return row;
        }
    }
    return nullptr;
}

// A study-level raise of that arena type to level 2, the one that changes station looks.
bool IsStudyLevelTwo(const framework::GameEventArgs& e, ArenaType type)
{
    // The cast turns away events of another class, so the caller can pass on whatever it receives.
    // A raise to level 3, or to level 2 in another arena type, gives false.
    const auto* args = dynamic_cast<const UpgradeLibraryEventArgs*>(&e);
    return args != nullptr && args->Type == type && args->Level == 2;
}

int StudyLevel(ArenaType type)
{
    // A missing club or arena counts as level 0, so the callers' test for level 2 fails and the
    // ordinary look is used.
    const ClubInfo* club = GameController::Instance().GetClubInfo();
    const ArenaInfo* arena = club != nullptr ? club->GetArena(type) : nullptr;
    return arena != nullptr ? arena->Level : 0;
}

void UnsubscribeUpgradeLibrary(const void* station, bool& subscribed)
{
    // The flag is taken by reference and cleared here, so a second hide does nothing. The station
    // pointer must be the one given to Subscribe.
    if (subscribed)
    {
        GameEntry::Event->Unsubscribe(UpgradeLibraryEventArgs::EventId(), station);
    }
    subscribed = false;
}

} // namespace

// ---- Facility ----

int Facility::Index() const
{
    // Reads -1 until a showing has supplied data.
    return m_Data != nullptr ? m_Data->m_Index : -1;
}

engine::Vector3 Facility::TrainingPosition() const
{
    // Without a "Position" child the trainee stands at the station's own origin.
    return m_TransPosition != nullptr ? m_TransPosition->position() : GetTransform()->position();
}

void Facility::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    m_AnimationShow = GetSceneObject()->GetComponent<engine::TweenAnimation>();
    m_TransPosition = GetTransform()->Find("Position");
}

void Facility::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    m_Data = GetEntityDataAs<FacilityData>();
    // This return leaves only the base part: a derived OnShow goes on after it, so what it adds
    // there must not count on m_Data being set.
    if (m_Data == nullptr)
    {
        framework::Log::Error("Training station shown without its data.");
        return;
    }
    GetSceneObject()->SetName(engine::Format(EntityNameFormat(), Id()));
    GameEntry::Entity->AttachEntity(Id(), m_Data->ParentEntityId, m_Data->ParentTransformPath);
    // The position is local to the parent, so it is set after attaching; set earlier, it would be
    // measured against the wrong transform.
    GetTransform()->SetLocalPosition(m_Data->Position());
    m_Building = m_Data->m_IsBuilding;
    if (m_Building)
    {
        // A newly built station requests its effect as a child entity tied to its own id. The
        // effect is picked up in OnAttached, and the appearance tween is left for PlayEffectBuilt
        // to restart.
        auto built = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                       Constant::Entity::EffectFacilityBuilt, Id());
        built->SetUseNativeRotation(true);
        EntityExtension::ShowEffectBuilt(*GameEntry::Entity, built);
    }
    else if (m_AnimationShow != nullptr)
    {
        // A station that already existed jumps to the end of its appearance tween, so browsing or
        // reloading an arena does not replay its entrance.
        m_AnimationShow->DOComplete();
    }
    m_InUsing = false;
}

void Facility::OnHide(bool isShutdown, const std::any& userData)
{
    // Sequences go first: they capture this station and would otherwise resume on it after it is
    // hidden or reused.
    StopAllSequences();
    if (m_AnimationShow != nullptr)
    {
        // Back to the start of the tween, because the next showing of this instance may be a newly
        // built station.
        m_AnimationShow->DORewind();
    }
    m_InUsing = false;
    Entity::OnHide(isShutdown, userData);
}

void Facility::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                          const std::any& userData)
{
    Entity::OnAttached(childEntity, parentTransform, userData);
    // The effect is recognised by its class, as other children can be attached too. Setting the
    // pointer is what releases PlayEffectBuiltSequence from its wait.
    if (auto* built = dynamic_cast<BuiltEffect*>(childEntity))
    {
        m_BuiltEffect = built;
    }
}

void Facility::OnDetached(framework::EntityLogic* childEntity, const std::any& userData)
{
    Entity::OnDetached(childEntity, userData);
    // Only the remembered effect clears the pointer; another child leaving must not make the
    // station forget an effect it still has.
    if (childEntity != nullptr && childEntity == m_BuiltEffect)
    {
        m_BuiltEffect = nullptr;
    }
}

void Facility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    // The base only plays the effect and changes no sprite. Derived kinds call it first and then
    // swap their own sprites; decorations of other types play nothing here.
    if (IsFacilityDecoration(decoration) && playEffect)
    {
        BaseArena::ShowDecorationEffect(decoration, Id(), std::string(), engine::Vector3{0.0f, 0.0f, 0.0f});
    }
}

void Facility::PlayEffectBuilt()
{
    StartSequence(PlayEffectBuiltSequence());
}

engine::Sequence Facility::PlayEffectBuiltSequence()
{
    // The effect may attach later than the call, so this waits for it instead of testing once.
    // Call it only for a station shown as building: without an effect the wait lasts until OnHide
    // stops it.
    co_await engine::WaitUntil([this] { return m_BuiltEffect != nullptr; });
    m_BuiltEffect->PlayEffect();
    if (m_AnimationShow != nullptr)
    {
        // Restarted together with the effect, so that the station appears as the effect plays.
        m_AnimationShow->DORestart();
    }
}

engine::Sequence Facility::WaitForEffectCompletion()
{
    // Without a tween there is nothing to wait for, and ending at once keeps an awaiting caller
    // from hanging. For a newly built station, start PlayEffectBuilt first, since that is what
    // restarts the tween.
    if (m_AnimationShow == nullptr)
    {
        co_return;
    }
    co_await engine::WaitUntil([this] { return m_AnimationShow->IsComplete(); });
}

void Facility::HideEffectBuilt()
{
    // The station counts as finished from here on, even if no effect was attached. The effect
    // pointer is not cleared here; OnDetached does that when the effect leaves.
    m_Building = false;
    if (m_BuiltEffect != nullptr)
    {
        EntityExtension::HideEntity(*GameEntry::Entity, *m_BuiltEffect);
    }
}

// ---- Wooden dummy ----

void WoodDummyFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    m_ImgDummy = RendererAt(*GetTransform(), "WoodenDummy");
    m_AnimationShake = TweenAt(*GetTransform(), "WoodenDummy");
    // Taken before any decoration is applied, so it holds the template's look that OnHide
    // restores.
    m_OriginalDummySprite = SpriteRef::Of(m_ImgDummy);
}

void WoodDummyFacility::OnShow(const std::any& userData)
{
    Facility::OnShow(userData);
}

void WoodDummyFacility::OnHide(bool isShutdown, const std::any& userData)
{
    Facility::OnHide(isShutdown, userData);
    m_OriginalDummySprite.ApplyTo(m_ImgDummy);
}

void WoodDummyFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        // The dummy is the first name in a facility decoration's list.
        SetSceneSprite(m_ImgDummy, ImageName(decoration, 0));
    }
}

void WoodDummyFacility::PlayAnimationShake()
{
    if (m_AnimationShake != nullptr)
    {
        // Restarting makes each hit shake from the beginning, even when the previous shake is
        // still running.
        m_AnimationShake->DORestart();
    }
}

// ---- Pole ----

void PoleFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    // The pole is drawn by the station object itself, not by a child, so no path is searched.
    m_Renderer = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    m_OriginalSprite = SpriteRef::Of(m_Renderer);
}

void PoleFacility::OnHide(bool isShutdown, const std::any& userData)
{
    Facility::OnHide(isShutdown, userData);
    // Removes the decoration's sprite before the instance is used again, perhaps in an arena that
    // has none.
    m_OriginalSprite.ApplyTo(m_Renderer);
}

void PoleFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        SetSceneSprite(m_Renderer, ImageName(decoration, 0));
    }
}

// ---- Stone board ----

void StoneBoardFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    m_ImgStone = RendererAt(*GetTransform(), "Stone");
    m_AnimationFade = TweenAt(*GetTransform(), "Stone");
    // Two renderers are kept apart: this one belongs to the station itself and follows floor
    // decorations, while the "Stone" child follows facility decorations and hits.
    m_Image = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    m_OriginalSprite = SpriteRef::Of(m_Image);
    m_OriginalStoneSprite = SpriteRef::Of(m_ImgStone);
    // -1 stands for the intact board; SpriteNameFor gives the normal sprite for it.
    m_Status = -1;
}

void StoneBoardFacility::OnShow(const std::any& userData)
{
    Facility::OnShow(userData);
}

void StoneBoardFacility::OnHide(bool isShutdown, const std::any& userData)
{
    Facility::OnHide(isShutdown, userData);
    // A break still waiting to turn the board intact must be stopped before the sprites are
    // restored, or it would draw over them later.
    StopAllSequences();
    m_OriginalSprite.ApplyTo(m_Image);
    m_OriginalStoneSprite.ApplyTo(m_ImgStone);
    // The names are reset along with the sprites, because ChangeStatus reads them and would
    // otherwise bring back the old decoration at the next hit.
    m_NormalSpriteName = DefaultNormalSprite;
    m_CrackSpriteName = DefaultCrackSprite;
    m_BrokenSpriteName = DefaultBrokenSprite;
    m_ScrapSpriteName = DefaultScrapSprite;
}

void StoneBoardFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        // The order matches the decoration's name list: normal, crack, broken, scrap. A list of
        // two names changes the first two states and leaves broken and scrap as they were.
        std::string* names[] = {&m_NormalSpriteName, &m_CrackSpriteName, &m_BrokenSpriteName,
                                &m_ScrapSpriteName};
        for (std::size_t i = 0; i < 4; ++i)
        {
            if (const std::string* name = ImageName(decoration, i))
            {
                *names[i] = *name;
            }
        }
        // The board shows its current state with the new names.
        ChangeStatus(m_Status);
    }
    else if (decoration.Type() == DRDecorate::DecorationType::Floor)
    {
        // A floor decoration keeps the station's own sprite third in its list; the board on top is
        // not touched.
        SetSceneSprite(m_Image, ImageName(decoration, 2));
    }
}

const std::string& StoneBoardFacility::SpriteNameFor(int level) const
{
    if (level == 1)
    {
        return m_CrackSpriteName;
    }
    if (level == 2)
    {
        return m_BrokenSpriteName;
    }
    // Levels above 3 share the last state, so level 5 still shows scrap. Zero and negative levels
    // fall through to the normal sprite.
    if (level >= 3)
    {
        return m_ScrapSpriteName;
    }
    return m_NormalSpriteName;
}

void StoneBoardFacility::ChangeStatus(int level)
{
    // The level is stored so that ApplyDecoration can redraw the same state after the names
    // change.
    m_Status = level;
    SetSceneSprite(m_ImgStone, &SpriteNameFor(level));
}

void StoneBoardFacility::ChangeBrokenImage(int level)
{
    StartSequence(BrokenSequence(level));
}

engine::Sequence StoneBoardFacility::BrokenSequence(int level)
{
    ChangeStatus(level);
    float half = 0.0f;
    if (m_AnimationFade != nullptr)
    {
        m_AnimationFade->DORestart();
        // The switch back comes at the middle of the fade: a 0.6 second tween leaves the hit state
        // up for 0.3 seconds. Without a tween the wait is zero.
        half = m_AnimationFade->duration() * 0.5f;
    }
    co_await engine::WaitForSeconds(half);
    ChangeStatus(-1);
}

// ---- Dart box ----

void DartFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    m_CachedAnimation = GetSceneObject()->GetComponent<engine::Animation>();
    m_ImgDartBox = RendererAt(*GetTransform(), "Box1");
    m_ImgDart = RendererAt(*GetTransform(), "Dart1");
    m_OriginalDartBoxSprite = SpriteRef::Of(m_ImgDartBox);
    m_OriginalDartSprite = SpriteRef::Of(m_ImgDart);
    if (m_CachedAnimation != nullptr)
    {
        if (engine::AnimationState* state =
                m_CachedAnimation->GetState(Constant::AnimationName::AnimationDartBox))
        {
            // The clip's length sets the replay interval. If the clip is not found, m_Duration
            // keeps its default of 1 second.
            m_Duration = state->length();
        }
    }
}

void DartFacility::OnShow(const std::any& userData)
{
    Facility::OnShow(userData);
    m_Playing = false;
    m_Timer = 0.0f;
    // The handler captures this station, so it is registered once per showing and removed in
    // OnHide; a second registration would outlive the single flag.
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(DoubleStudyEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnDoubleStudy(sender, e); });
        m_Subscribed = true;
    }
}

void DartFacility::OnHide(bool isShutdown, const std::any& userData)
{
    if (m_Subscribed)
    {
        // Unsubscribed before the rest of the hiding, so a change of double study no longer
        // reaches this station.
        GameEntry::Event->Unsubscribe(DoubleStudyEventArgs::EventId(), this);
        m_Subscribed = false;
    }
    Facility::OnHide(isShutdown, userData);
    m_Playing = false;
    if (m_CachedAnimation != nullptr)
    {
        m_CachedAnimation->Stop();
    }
    m_OriginalDartBoxSprite.ApplyTo(m_ImgDartBox);
    m_OriginalDartSprite.ApplyTo(m_ImgDart);
}

void DartFacility::OnUpdate(float elapseSeconds, float realElapseSeconds)
{
    Facility::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!m_Playing)
    {
        return;
    }
    // With a 2 second clip and updates of 0.5, StartAction leaves the timer at 2, so the first
    // update plays at once and ends at 0.5. The fourth ends at 2.0, and the fifth plays the clip
    // again.
    if (m_Timer >= m_Duration)
    {
        m_Timer = 0.0f;
        if (m_CachedAnimation != nullptr)
        {
            // Stopping first makes Play begin the clip anew even if it has not quite ended.
            m_CachedAnimation->Stop();
            m_CachedAnimation->Play(Constant::AnimationName::AnimationDartBox);
            // Set after Play, because SetPlayingClipSpeed reaches only clips that are playing.
            SetPlayingClipSpeed(GameController::Instance().InDoubleStudy ? 2.0f : 1.0f);
        }
    }
    m_Timer += elapseSeconds;
}

void DartFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        SetSceneSprite(m_ImgDartBox, ImageName(decoration, 0));
        SetSceneSprite(m_ImgDart, ImageName(decoration, 1));
    }
}

void DartFacility::StartAction()
{
    m_Playing = true;
    // A full timer makes the next OnUpdate start the clip at once; from zero the box would stand
    // still for a whole interval first.
    m_Timer = m_Duration;
}

void DartFacility::StopAction()
{
    // Only the replays end: a clip already under way is not cut off, unlike in OnHide.
    m_Playing = false;
}

void DartFacility::PauseAction()
{
    // OnUpdate returns early while this is false, so the timer keeps its value and ResumeAction
    // continues the same interval. Speed 0 freezes the clip where it is.
    m_Playing = false;
    SetPlayingClipSpeed(0.0f);
}

void DartFacility::ResumeAction()
{
    m_Playing = true;
    // The speed is worked out afresh, since double study may have started or ended during the
    // pause.
    SetPlayingClipSpeed(GameController::Instance().InDoubleStudy ? 2.0f : 1.0f);
}

void DartFacility::OnDoubleStudy(const void* /*sender*/, const framework::GameEventArgs& /*e*/)
{
    // Applies the new speed to the clip in progress; without this it would change only at the next
    // replay.
    SetPlayingClipSpeed(GameController::Instance().InDoubleStudy ? 2.0f : 1.0f);
}

void DartFacility::SetPlayingClipSpeed(float speed)
{
    if (m_CachedAnimation == nullptr)
    {
        return;
    }
    for (engine::AnimationState& state : *m_CachedAnimation)
    {
        if (state.isPlaying())
        {
            state.SetSpeed(speed);
        }
    }
}

// ---- Lifting rock ----

void LiftRockFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    // The stand is the station's own sprite and the rock a child, so the rock can be hidden while
    // the stand stays.
    m_Image = GetSceneObject()->GetComponent<engine::SpriteRenderer>();
    m_OriginalSprite = SpriteRef::Of(m_Image);
    m_Stone = RendererAt(*GetTransform(), "Stone");
    m_OriginalStoneSprite = SpriteRef::Of(m_Stone);
}

void LiftRockFacility::OnShow(const std::any& userData)
{
    Facility::OnShow(userData);
    // The studied rock is not saved in any decoration, so a later showing picks it up again.
    if (StudyLevel(ArenaType::Stone) == 2)
    {
        // Runs after the base show, so the studied rock replaces the one that attaching may have
        // set. It is also needed because the event below reports only raises that happen while the
        // station is shown.
        ShowStudiedRock();
    }
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(UpgradeLibraryEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnUpgradeLibrary(sender, e); });
        m_Subscribed = true;
    }
}

void LiftRockFacility::OnHide(bool isShutdown, const std::any& userData)
{
    UnsubscribeUpgradeLibrary(this, m_Subscribed);
    Facility::OnHide(isShutdown, userData);
    // The station can be hidden while a trainee holds the rock, and without this the next showing
    // would start with an empty stand.
    SetPartVisible(m_Stone, true);
    m_OriginalSprite.ApplyTo(m_Image);
    m_OriginalStoneSprite.ApplyTo(m_Stone);
}

void LiftRockFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        // A facility decoration lists the ordinary rock first and the studied one second: at study
        // level 1 name 0 is used, at level 2 name 1. If the chosen name is missing, the rock keeps
        // its sprite.
        const bool studied = StudyLevel(ArenaType::Stone) == 2;
        SetSceneSprite(m_Stone, ImageName(decoration, studied ? 1 : 0));
    }
    else if (decoration.Type() == DRDecorate::DecorationType::Floor)
    {
        // The stand follows floor decorations through their third name, as the stone board's own
        // sprite does.
        SetSceneSprite(m_Image, ImageName(decoration, 2));
    }
}

void LiftRockFacility::StartAction()
{
    // The rock is hidden while the trainee trains; StopAction must follow to bring it back, unless
    // the station is hidden first.
    SetPartVisible(m_Stone, false);
}

void LiftRockFacility::StopAction()
{
    SetPartVisible(m_Stone, true);
}

void LiftRockFacility::OnUpgradeLibrary(const void* /*sender*/, const framework::GameEventArgs& e)
{
    // The event reports raises for other arenas and levels as well; those change nothing here.
    if (IsStudyLevelTwo(e, ArenaType::Stone))
    {
        ShowStudiedRock();
    }
}

void LiftRockFacility::ShowStudiedRock()
{
    const DRDecorate* decoration = SavedFacilityDecoration(ArenaType::Stone);
    const std::string* name = decoration != nullptr ? ImageName(*decoration, 1) : nullptr;
    // SetSceneSprite takes a pointer to a string, so the constant is copied into a local that
    // lives until that call returns. It is used when no decoration is saved or the saved one has
    // no second name.
    const std::string fallback = StudiedRockSprite;
    SetSceneSprite(m_Stone, name != nullptr ? name : &fallback);
}

// ---- Sword stand ----

void SwordFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    // The sword hangs one level deeper than the other kinds' parts, so the path names its holder
    // as well.
    m_ImgSword = RendererAt(*GetTransform(), "SwordPed/Sword");
    m_OriginalSwordSprite = SpriteRef::Of(m_ImgSword);
}

void SwordFacility::OnShow(const std::any& userData)
{
    Facility::OnShow(userData);
}

void SwordFacility::OnHide(bool isShutdown, const std::any& userData)
{
    Facility::OnHide(isShutdown, userData);
    // Shown again in case the station is hidden during training, when StartAction has taken the
    // sword away.
    SetPartVisible(m_ImgSword, true);
    m_OriginalSwordSprite.ApplyTo(m_ImgSword);
}

void SwordFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (IsFacilityDecoration(decoration))
    {
        SetSceneSprite(m_ImgSword, ImageName(decoration, 0));
    }
}

void SwordFacility::StartAction()
{
    SetPartVisible(m_ImgSword, false);
}

void SwordFacility::StopAction()
{
    SetPartVisible(m_ImgSword, true);
}

// ---- Archery target ----

void ArcheryFacility::OnInit(const std::any& userData)
{
    Facility::OnInit(userData);
    m_Image = RendererAt(*GetTransform(), "Target");
    m_AnimationFade = TweenAt(*GetTransform(), "Target");
    m_TemplateSprite = SpriteRef::Of(m_Image);
    // Two copies are needed: a decoration overwrites m_OriginalSprite, the sprite to return to
    // after a shot, while m_TemplateSprite stays unchanged for OnHide.
    m_OriginalSprite = m_TemplateSprite;
}

void ArcheryFacility::OnShow(const std::any& userData)
{
    // Before the base show: attaching applies the saved decoration, whose broken target must win.
    m_BrokenSprite = {SceneAtlasName, DefaultBrokenSprite};
    Facility::OnShow(userData);
    if (!m_Subscribed)
    {
        GameEntry::Event->Subscribe(UpgradeLibraryEventArgs::EventId(), this,
                                    [this](const void* sender, const framework::GameEventArgs& e)
                                    { OnUpgradeLibrary(sender, e); });
        m_Subscribed = true;
    }
}

void ArcheryFacility::OnHide(bool isShutdown, const std::any& userData)
{
    UnsubscribeUpgradeLibrary(this, m_Subscribed);
    Facility::OnHide(isShutdown, userData);
    // Stops a pending return from a shot before the sprites are reset below.
    StopAllSequences();
    if (m_AnimationFade != nullptr)
    {
        // A shot cut short can leave the fade halfway, so it goes back to its start for the next
        // showing.
        m_AnimationFade->DORewind();
    }
    // A reused target starts undecorated; the next arena applies its own decoration.
    m_OriginalSprite = m_TemplateSprite;
    m_OriginalSprite.ApplyTo(m_Image);
    // Left empty while hidden, which makes ChangeToBroken do nothing until OnShow sets the default
    // again.
    m_BrokenSprite = {};
}

void ArcheryFacility::ApplyDecoration(const DRDecorate& decoration, bool playEffect)
{
    Facility::ApplyDecoration(decoration, playEffect);
    if (!IsFacilityDecoration(decoration))
    {
        return;
    }
    // The target uses the fourth and fifth names, each on its own: a list of four names changes
    // the intact target and keeps the current broken one.
    if (const std::string* target = ImageName(decoration, 3))
    {
        m_OriginalSprite = {SceneAtlasName, *target};
        m_OriginalSprite.ApplyTo(m_Image);
    }
    if (const std::string* broken = ImageName(decoration, 4))
    {
        // Only stored, not drawn: it appears at the next shot, while the intact sprite above is
        // shown at once.
        m_BrokenSprite = {SceneAtlasName, *broken};
    }
}

void ArcheryFacility::StopAction()
{
    // Ends the training on the intact target, even right after a shot.
    m_OriginalSprite.ApplyTo(m_Image);
}

void ArcheryFacility::ChangeToBroken()
{
    if (m_BrokenSprite.Empty())
    {
        return;
    }
    StartSequence(BrokenSequence());
}

engine::Sequence ArcheryFacility::BrokenSequence()
{
    m_BrokenSprite.ApplyTo(m_Image);
    float half = 0.0f;
    if (m_AnimationFade != nullptr)
    {
        m_AnimationFade->DORestart();
        half = m_AnimationFade->duration() * 0.5f;
    }
    // The broken target stays for half the fade, or for no set time when there is no tween.
    co_await engine::WaitForSeconds(half);
    // Read after the wait, so a decoration applied in the meantime decides which intact target
    // returns.
    m_OriginalSprite.ApplyTo(m_Image);
}

void ArcheryFacility::OnUpgradeLibrary(const void* /*sender*/, const framework::GameEventArgs& e)
{
    if (!IsStudyLevelTwo(e, ArenaType::Archery))
    {
        return;
    }
    const DRDecorate* decoration = SavedFacilityDecoration(ArenaType::Archery);
    // Only the broken sprite is refreshed, from the fifth name of the saved decoration; if there
    // is none, the current one stays. It is seen from the next shot on.
    if (const std::string* broken = decoration != nullptr ? ImageName(*decoration, 4) : nullptr)
    {
        m_BrokenSprite = {SceneAtlasName, *broken};
    }
}

} // namespace Pavondel2
