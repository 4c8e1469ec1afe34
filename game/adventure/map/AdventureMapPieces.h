#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/data/MapItemInfo.h"

#include <string>

namespace engine
{
class Button;
class Image;
class RectTransform;
class SceneObject;
class ParticleSystem;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class AdventureInfo;
class AdventureItemInfo;
class ChapterInfo;
class DRChapter;

// A node of the adventure map: a chapter run, a chest or an obstacle, drawn from the map's saved
// progress (locked, open or passed; a passed obstacle is gone; a chest glows while it can be taken).
// The form keeps a pool of them in its template and lays them out.
//
// Template type "AdventureMapItem"; fields "ImgFlag", "ImgChapter", "TxtChapter", "Chest" (with
// "ImgTreasure" and "ImgGlow", each with its looping tween), "ImgObstacle", "Effect" (a ParticleSystem), the
// node sprites "LockSprite", "NormalSprite", "PassSprite", the flags "ForceFlagSprite", "AgilityFlagSprite",
// "SkillFlagSprite" and the chests "TreasureCloseSprite", "TreasureOpenSprite" (all of the UI atlas).
class AdventureMapItem : public engine::Component
{
public:
    engine::Image* ImgFlag = nullptr;
    engine::Image* ImgChapter = nullptr;
    engine::Text* TxtChapter = nullptr;
    engine::SceneObject* Chest = nullptr;
    engine::Image* ImgTreasure = nullptr;
    engine::Image* ImgGlow = nullptr;
    engine::Image* ImgObstacle = nullptr;
    engine::ParticleSystem* Effect = nullptr;
    std::string LockSprite = "AdvNode_Lock";
    std::string NormalSprite = "AdvNode_Normal";
    std::string PassSprite = "AdvNode_Pass";
    std::string ForceFlagSprite = "U_RoleStrength";
    std::string AgilityFlagSprite = "U_RoleSpeed";
    std::string SkillFlagSprite = "U_RoleSkill";
    std::string TreasureCloseSprite = "AdvChest_Close";
    std::string TreasureOpenSprite = "AdvChest_Open";

    void OnInit();
    // isCurrent: the progress is the club's current adventure progress (same map id).
    void OnShow(AdventureInfo& progress, const DRChapter& chapter, const DRChapter* parentChapter,
                bool isCurrent);
    void Refresh();
    void OnHide();
    // The burst of a cleared obstacle; playing until its last particle is gone (never without one).
    void PlayObstacleEffect();
    bool ObstacleEffectPlaying() const;

    bool AbleToPass() const { return m_AbleToPass; }
    AdventureInfo* Progress() const { return m_AdventureInfo; }
    ChapterInfo* Record() const { return m_ChapterInfo; }
    ChapterInfo* ParentRecord() const { return m_ParentChapterInfo; }
    const DRChapter* Chapter() const { return m_Chapter; }
    const DRChapter* ParentChapter() const { return m_ParentChapter; }
    engine::Button* MainButton() const { return m_MainButton; }
    engine::RectTransform* CachedTransform() const { return m_CachedTransform; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Button* m_MainButton = nullptr;
    engine::RectTransform* m_CachedTransform = nullptr;
    // The chest's pulse and wobble while it can be taken.
    engine::TweenAnimation* m_AnimationLight = nullptr;
    engine::TweenAnimation* m_AnimationRotate = nullptr;
    AdventureInfo* m_AdventureInfo = nullptr;
    const DRChapter* m_Chapter = nullptr;
    const DRChapter* m_ParentChapter = nullptr;
    ChapterInfo* m_ChapterInfo = nullptr;
    ChapterInfo* m_ParentChapterInfo = nullptr;
    bool m_IsCurrent = false;
    bool m_AbleToPass = false;
};

// The path between two cells: lit once the cell it leads to can be reached. Up and down arrows are
// turned a quarter; hiding puts the template's rotation back, so a reused arrow lies flat again.
//
// Template type "AdventureMapArrow"; fields "LockSprite", "PassSprite" (UI atlas).
class AdventureMapArrow : public engine::Component
{
public:
    std::string LockSprite = "AdvArrow_Lock";
    std::string PassSprite = "AdvArrow_Pass";

    void OnInit();
    void OnShow(AdventureInfo& progress, const MapItemInfo& cell, const MapItemInfo* parent);
    void Refresh();
    void OnHide();

    engine::RectTransform* CachedTransform() const { return m_CachedTransform; }
    const MapItemInfo& Cell() const { return m_Info; }
    bool HasParent() const { return m_HasParent; }
    const MapItemInfo& ParentCell() const { return m_ParentInfo; }
    bool Lit() const { return m_Lit; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::RectTransform* m_CachedTransform = nullptr;
    float m_OriginalRotation = 0.0f;
    engine::Image* m_Image = nullptr;
    AdventureInfo* m_AdventureInfo = nullptr;
    // Copies: the form's parsed cells are rebuilt on every map load.
    MapItemInfo m_Info;
    MapItemInfo m_ParentInfo;
    bool m_HasParent = false;
    bool m_Lit = false;
};

// The icon of an item or buff collected on the map; items get a frame.
//
// Template type "AdventureMapBuffItem"; field "ImgIcon".
class AdventureMapBuffItem : public engine::Component
{
public:
    engine::Image* ImgIcon = nullptr;

    void OnInit();
    void OnShow(const AdventureItemInfo& info);

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Image* m_ImgBackground = nullptr;
};

// The sprite of a map-info row, with its "_T" twin while the language is Chinese Traditional.
std::string AdventureIconName(const std::string& icon, int forMultipleLanguage);
// The progress is the club's current one: the same map id as the controller's record (the record may
// have been read again since, so objects are not compared).
bool IsCurrentAdventureProgress(const AdventureInfo& progress);
// The translated name of a club (a DRMap row), empty for an unknown id.
std::string AdventureClubName(int clubId);

} // namespace Pavondel2
