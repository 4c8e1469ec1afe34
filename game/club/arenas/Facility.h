#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/club/arenas/ArenaConfigs.h"
#include "game/club/arenas/ArenaData.h"
#include "game/frame/entity/Entity.h"

#include <any>
#include <memory>
#include <string>

namespace engine
{
class Animation;
class SpriteRenderer;
class Transform;
class TweenAnimation;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class BuiltEffect;
class DRDecorate;

// One training station of a station arena: where its trainee stands, whether it is taken, its own
// small reaction while a trainee works at it, and its built effect when newly built.
class Facility : public Entity
{
public:
    int Index() const;
    const std::shared_ptr<FacilityData>& Data() const { return m_Data; }
    // World position where the trainee stands.
    engine::Vector3 TrainingPosition() const;
    bool Building() const { return m_Building; }
    bool InUsing() const { return m_InUsing; }
    void SetInUsing(bool inUsing) { m_InUsing = inUsing; }

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                    const std::any& userData) override;
    void OnDetached(framework::EntityLogic* childEntity, const std::any& userData) override;

    virtual void ApplyDecoration(const DRDecorate& decoration, bool playEffect);
    virtual void StartAction() {}
    virtual void StopAction() {}
    virtual void PauseAction() {}
    virtual void ResumeAction() {}

    void PlayEffectBuilt();
    // Ends once the station's appearance tween has completed.
    engine::Sequence WaitForEffectCompletion();
    void HideEffectBuilt();

protected:
    // The entity name of the kind; {0} is the entity id.
    virtual const char* EntityNameFormat() const { return "Facility [{0}]"; }
    engine::Sequence PlayEffectBuiltSequence();

    std::shared_ptr<FacilityData> m_Data;
    bool m_InUsing = false;
    BuiltEffect* m_BuiltEffect = nullptr;
    engine::TweenAnimation* m_AnimationShow = nullptr;
    engine::Transform* m_TransPosition = nullptr;
    bool m_Building = false;
};

class WoodDummyFacility : public Facility
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    // Each hit of the trainee shakes the dummy.
    void PlayAnimationShake();

protected:
    const char* EntityNameFormat() const override { return "WoodDummyFacility [{0}]"; }

    engine::SpriteRenderer* m_ImgDummy = nullptr;
    engine::TweenAnimation* m_AnimationShake = nullptr;
    SpriteRef m_OriginalDummySprite;
};

class PoleFacility : public Facility
{
public:
    void OnInit(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;

protected:
    engine::SpriteRenderer* m_Renderer = nullptr;
    SpriteRef m_OriginalSprite;
};

// The stone board a trainee breaks: intact, cracked, broken or in pieces.
class StoneBoardFacility : public Facility
{
public:
    static constexpr const char* DefaultNormalSprite = "WoodTable";
    static constexpr const char* DefaultCrackSprite = "WoodTable_Crack";
    static constexpr const char* DefaultBrokenSprite = "WoodTable_Broken";
    static constexpr const char* DefaultScrapSprite = "WoodTable_Scrap";

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    void ChangeStatus(int level);
    // A hit: shows the state of that level, then the intact board half a fade later.
    void ChangeBrokenImage(int level);

    int Status() const { return m_Status; }
    // The sprite name the board shows at a level: 1 crack, 2 broken, 3 and above scrap, else normal.
    const std::string& SpriteNameFor(int level) const;

protected:
    const char* EntityNameFormat() const override { return "StoneBoardFacility [{0}]"; }
    engine::Sequence BrokenSequence(int level);

    engine::SpriteRenderer* m_ImgStone = nullptr;
    engine::TweenAnimation* m_AnimationFade = nullptr;
    engine::SpriteRenderer* m_Image = nullptr;
    SpriteRef m_OriginalSprite;
    SpriteRef m_OriginalStoneSprite;
    int m_Status = -1;
    std::string m_NormalSpriteName = DefaultNormalSprite;
    std::string m_CrackSpriteName = DefaultCrackSprite;
    std::string m_BrokenSpriteName = DefaultBrokenSprite;
    std::string m_ScrapSpriteName = DefaultScrapSprite;
};

// The dart box, which replays its clip while its trainee trains.
class DartFacility : public Facility
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    void StartAction() override;
    void StopAction() override;
    void PauseAction() override;
    void ResumeAction() override;

    bool Playing() const { return m_Playing; }

protected:
    const char* EntityNameFormat() const override { return "Dart Facility [{0}]"; }
    void OnDoubleStudy(const void* sender, const framework::GameEventArgs& e);
    void SetPlayingClipSpeed(float speed);

    engine::Animation* m_CachedAnimation = nullptr;
    engine::SpriteRenderer* m_ImgDartBox = nullptr;
    engine::SpriteRenderer* m_ImgDart = nullptr;
    SpriteRef m_OriginalDartBoxSprite;
    SpriteRef m_OriginalDartSprite;
    bool m_Playing = false;
    float m_Timer = 0.0f;
    float m_Duration = 1.0f;
    bool m_Subscribed = false;
};

// The lifting rock: the trainee takes the rock off the stand while it trains.
class LiftRockFacility : public Facility
{
public:
    static constexpr const char* StudiedRockSprite = "LiftStone2";

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    void StartAction() override;
    void StopAction() override;

protected:
    void OnUpgradeLibrary(const void* sender, const framework::GameEventArgs& e);
    // Study level 2: the rock of the saved station decoration, else the studied rock.
    void ShowStudiedRock();

    engine::SpriteRenderer* m_Image = nullptr;
    SpriteRef m_OriginalSprite;
    engine::SpriteRenderer* m_Stone = nullptr;
    SpriteRef m_OriginalStoneSprite;
    bool m_Subscribed = false;
};

// The sword stand: the trainee takes the sword while it trains.
class SwordFacility : public Facility
{
public:
    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    void StartAction() override;
    void StopAction() override;

protected:
    const char* EntityNameFormat() const override { return "Sword [{0}]"; }

    engine::SpriteRenderer* m_ImgSword = nullptr;
    SpriteRef m_OriginalSwordSprite;
};

// The archery target, which breaks for a moment after each shot.
class ArcheryFacility : public Facility
{
public:
    static constexpr const char* DefaultBrokenSprite = "Target1_B";

    void OnInit(const std::any& userData) override;
    void OnShow(const std::any& userData) override;
    void OnHide(bool isShutdown, const std::any& userData) override;
    void ApplyDecoration(const DRDecorate& decoration, bool playEffect) override;
    void StopAction() override;
    // A shot: only once the broken sprite is known.
    void ChangeToBroken();

protected:
    const char* EntityNameFormat() const override { return "Archery Facility [{0}]"; }
    void OnUpgradeLibrary(const void* sender, const framework::GameEventArgs& e);
    engine::Sequence BrokenSequence();

    engine::SpriteRenderer* m_Image = nullptr;
    engine::TweenAnimation* m_AnimationFade = nullptr;
    SpriteRef m_TemplateSprite;
    // The intact target: the template's until a decoration replaces it.
    SpriteRef m_OriginalSprite;
    SpriteRef m_BrokenSprite;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
