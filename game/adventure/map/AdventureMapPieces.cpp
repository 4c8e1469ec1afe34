/*
 * Draws the pieces of the adventure map: its nodes, the arrows between them and the icons of
 * collected items. Deserialize fills the parts and sprite names, OnInit caches sibling components
 * and the rest rotation, and OnShow needs both done before it turns saved progress into sprites
 * and visibility. What a node or arrow looks like is decided by AdventureMapRules; the code here
 * applies the answer and looks up icons in the data tables. Nodes and arrows hold a plain pointer
 * to the progress from OnShow until OnHide, so it must stay alive that long, and Refresh redraws
 * from it.
 */
#include "game/adventure/map/AdventureMapPieces.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/adventure/map/AdventureMapRules.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRAdventureEntity.h"
#include "game/data/rows/DRAdventureMapInfo.h"
#include "game/data/rows/DRChapter.h"
#include "game/data/rows/DRMap.h"
#include "game/data/rows/LoadedTable.h"
#include "game/frame/Constant.h"
#include "game/frame/GameController.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"

namespace Pavondel2
{

namespace
{

constexpr const char* kAtlas = "UI";

// A missing image or an empty name changes nothing: the image keeps the sprite it had, which on a
// reused piece is the one from its previous use.
void SetSprite(engine::Image* image, const std::string& sprite)
{
    if (image != nullptr && !sprite.empty())
    {
        image->SetSprite(kAtlas, sprite);
    }
}

void ReadSprite(const engine::JsonValue& fields, const char* key, std::string& slot)
{
    // The slot's present value is the fallback, so a template without the key keeps the default
    // given in the class.
    slot = fields.value(key, slot);
}

} // namespace

std::string AdventureIconName(const std::string& icon, int forMultipleLanguage)
{
    // All three conditions must hold for the suffix. A row flag of 0, or a localization component
    // that is not there yet, gives the plain name.
    if (forMultipleLanguage == 1 && GameEntry::Localization != nullptr &&
        GameEntry::Localization->Language() == Constant::Language::ChineseTraditional)
    {
        return icon + Constant::Language::TraditionalSpriteSuffix;
    }
    return icon;
}

bool IsCurrentAdventureProgress(const AdventureInfo& progress)
{
    const AdventureInfo* current = GameController::Instance().GetAdventureInfo();
    // Without a current record the answer is false, so a null never counts as a match.
    return current != nullptr && current->AdventureMapId == progress.AdventureMapId;
}

std::string AdventureClubName(int clubId)
{
    const auto* maps = LoadedTable<DRMap>();
    const DRMap* map = maps != nullptr ? maps->GetDataRow(clubId) : nullptr;
    // An unloaded table and an unknown id end the same way, in an empty string, so callers need no
    // check of their own.
    return map != nullptr ? LocalizationExtension::Translate(map->Name()) : std::string();
}

// ---- Node ----

void AdventureMapItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgFlag", ImgFlag);
    refs.Bind(fields, "ImgChapter", ImgChapter);
    refs.Bind(fields, "TxtChapter", TxtChapter);
    refs.Bind(fields, "Chest", Chest);
    refs.Bind(fields, "ImgTreasure", ImgTreasure);
    refs.Bind(fields, "ImgGlow", ImgGlow);
    refs.Bind(fields, "ImgObstacle", ImgObstacle);
    refs.Bind(fields, "Effect", Effect);
    ReadSprite(fields, "LockSprite", LockSprite);
    ReadSprite(fields, "NormalSprite", NormalSprite);
    ReadSprite(fields, "PassSprite", PassSprite);
    ReadSprite(fields, "ForceFlagSprite", ForceFlagSprite);
    ReadSprite(fields, "AgilityFlagSprite", AgilityFlagSprite);
    ReadSprite(fields, "SkillFlagSprite", SkillFlagSprite);
    ReadSprite(fields, "TreasureCloseSprite", TreasureCloseSprite);
    ReadSprite(fields, "TreasureOpenSprite", TreasureOpenSprite);
}

void AdventureMapItem::OnInit()
{
    // Null if the object has no RectTransform, and CachedTransform() then returns null too.
    m_CachedTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    m_MainButton = GetSceneObject()->GetComponent<engine::Button>();
    // The tweens sit on the same objects as the glow and treasure images. Either may be missing;
    // OnShow skips a null one.
    m_AnimationLight =
        ImgGlow != nullptr ? ImgGlow->GetSceneObject()->GetComponent<engine::TweenAnimation>() : nullptr;
    m_AnimationRotate = ImgTreasure != nullptr
                            ? ImgTreasure->GetSceneObject()->GetComponent<engine::TweenAnimation>()
                            : nullptr;
}

void AdventureMapItem::OnShow(AdventureInfo& progress, const DRChapter& chapter,
                              const DRChapter* parentChapter, bool isCurrent)
{
    m_AdventureInfo = &progress;
    m_Chapter = &chapter;
    m_ParentChapter = parentChapter;
    m_IsCurrent = isCurrent;
    // Cleared before the early return below, so a reused node without a record cannot keep the
    // previous chapter's true.
    m_AbleToPass = false;
    m_ParentChapterInfo = parentChapter != nullptr ? progress.GetChapterInfo(*parentChapter) : nullptr;
    m_ChapterInfo = AdventureMapRules::RecordOf(progress, chapter, parentChapter);
    if (m_ChapterInfo == nullptr)
    {
        // A row the saved progress does not know: nothing to show or play.
        GetSceneObject()->SetActive(false);
        // The progress and chapter pointers stay set, so a later Refresh tries again and can show
        // the node once a record is found.
        return;
    }
    const ChapterInfo* previous = AdventureMapRules::PreviousRecord(progress, chapter, parentChapter);
    const AdventureMapRules::NodeState state =
        AdventureMapRules::StateOf(*m_ChapterInfo, previous, isCurrent);
    m_AbleToPass = state.AbleToPass;
    // Sets the object both ways, which also brings back a node that OnHide or a missing record had
    // switched off.
    GetSceneObject()->SetActive(state.Visible);
    switch (state.Look)
    {
    case AdventureMapRules::NodeLook::Pass:
        SetSprite(ImgChapter, PassSprite);
        break;
    case AdventureMapRules::NodeLook::Normal:
        SetSprite(ImgChapter, NormalSprite);
        break;
    default:
        SetSprite(ImgChapter, LockSprite);
        break;
    }

    // The flag needs a passed record, a non-zero entity id and a row for that id; its type picks
    // the sprite. It starts false and is applied on every show, so a flag left by an earlier
    // chapter goes away.
    bool flag = false;
    if (m_ChapterInfo->Passed && chapter.AdventureEntityId() != 0)
    {
        const auto* entities = LoadedTable<DRAdventureEntity>();
        const DRAdventureEntity* entity =
            entities != nullptr ? entities->GetDataRow(chapter.AdventureEntityId()) : nullptr;
        flag = entity != nullptr;
        if (entity != nullptr)
        {
            switch (entity->Type())
            {
            case AdventureType::Skill:
                SetSprite(ImgFlag, SkillFlagSprite);
                break;
            case AdventureType::Agility:
                SetSprite(ImgFlag, AgilityFlagSprite);
                break;
            case AdventureType::Force:
                SetSprite(ImgFlag, ForceFlagSprite);
                break;
            default:
                break;
            }
        }
    }
    engine::SetActiveIfPresent(ImgFlag, flag);

    const bool obstacle = chapter.Type() == ChapterType::Obstacle && !m_ChapterInfo->Passed;
    engine::SetActiveIfPresent(ImgObstacle, obstacle);
    if (obstacle)
    {
        // For an obstacle the chapter's condition value is the id of the map-info row that
        // supplies its icon.
        const auto* infos = LoadedTable<DRAdventureMapInfo>();
        if (const DRAdventureMapInfo* row =
                infos != nullptr ? infos->GetDataRow(chapter.ConditionValue()) : nullptr)
        {
            SetSprite(ImgObstacle, AdventureIconName(row->Icon(), row->ForMultipleLanguage()));
        }
    }

    // Other kinds of node get an empty text instead of being skipped, which wipes the label a
    // reused node may still carry.
    LocalizationExtension::SetPlainText(
        TxtChapter, chapter.Type() == ChapterType::Normal ? chapter.GetChapterDesc() : "");

    const bool treasure = chapter.Type() == ChapterType::Reward;
    engine::SetActiveIfPresent(Chest, treasure);
    if (treasure)
    {
        SetSprite(ImgTreasure, state.ChestOpen ? TreasureOpenSprite : TreasureCloseSprite);
        engine::SetActiveIfPresent(ImgGlow, state.ChestGlow);
        for (engine::TweenAnimation* tween : {m_AnimationLight, m_AnimationRotate})
        {
            if (tween == nullptr)
            {
                continue;
            }
            if (state.ChestGlow)
            {
                // From the rest pose, so a refresh of a wobbling chest does not tilt it for good.
                tween->DORewind();
                tween->DORestart();
            }
            else
            {
                // Rewinding after the stop returns the image to its rest pose, so a chest that was
                // just taken is not left tilted or half faded.
                tween->DOPause();
                tween->DORewind();
            }
        }
    }
}

// Runs the whole of OnShow again with the kept arguments. Whether the progress is current is not
// worked out anew: the value from the last OnShow is used. After OnHide the pointers are null and
// nothing happens.
void AdventureMapItem::Refresh()
{
    if (m_AdventureInfo != nullptr && m_Chapter != nullptr)
    {
        OnShow(*m_AdventureInfo, *m_Chapter, m_ParentChapter, m_IsCurrent);
    }
}

// Dropping the pointers matters as much as hiding: a Refresh on a pooled node would otherwise read
// old progress and could switch the node on again.
void AdventureMapItem::OnHide()
{
    m_AdventureInfo = nullptr;
    m_Chapter = nullptr;
    m_ParentChapter = nullptr;
    m_ChapterInfo = nullptr;
    m_ParentChapterInfo = nullptr;
    m_AbleToPass = false;
    engine::SetActiveIfPresent(Chest, false);
    engine::SetActiveIfPresent(ImgObstacle, false);
    GetSceneObject()->SetActive(false);
}

void AdventureMapItem::PlayObstacleEffect()
{
    if (Effect != nullptr)
    {
        Effect->Play();
    }
}

bool AdventureMapItem::ObstacleEffectPlaying() const
{
    return Effect != nullptr && Effect->isPlaying();
}

// ---- Arrow ----

void AdventureMapArrow::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences&)
{
    ReadSprite(fields, "LockSprite", LockSprite);
    ReadSprite(fields, "PassSprite", PassSprite);
}

void AdventureMapArrow::OnInit()
{
    m_CachedTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    // Must be read before the first OnShow turns the arrow, because every later angle is computed
    // from it.
    m_OriginalRotation = GetTransform()->localEulerAngles().z;
    m_Image = GetSceneObject()->GetComponent<engine::Image>();
}

void AdventureMapArrow::OnShow(AdventureInfo& progress, const MapItemInfo& cell, const MapItemInfo* parent)
{
    m_AdventureInfo = &progress;
    m_Info = cell;
    m_HasParent = parent != nullptr;
    // The parent is copied, or reset to a blank cell, so nothing of an earlier path remains;
    // m_HasParent tells a blank from a real one.
    m_ParentInfo = parent != nullptr ? *parent : MapItemInfo{};
    engine::Vector3 angles = GetTransform()->localEulerAngles();
    // Starts from the template's angle, not the present one, so turns do not add up. With a rest
    // angle of 0, showing an Up arrow twice gives 90 both times, not 180.
    angles.z = m_OriginalRotation;
    if (cell.Dir == Direction::Up || cell.Dir == Direction::Down)
    {
        angles.z += 90.0f;
    }
    GetTransform()->SetLocalEulerAngles(angles);
    // Done before the object is activated, so a reused arrow does not appear with its old sprite.
    Refresh();
    GetSceneObject()->SetActive(true);
}

void AdventureMapArrow::Refresh()
{
    if (m_AdventureInfo == nullptr)
    {
        return;
    }
    // Passes null when there is no parent, so the rule never mistakes the blank copy for a real
    // cell.
    m_Lit = AdventureMapRules::ArrowLit(*m_AdventureInfo, m_Info, m_HasParent ? &m_ParentInfo : nullptr);
    SetSprite(m_Image, m_Lit ? PassSprite : LockSprite);
}

void AdventureMapArrow::OnHide()
{
    engine::Vector3 angles = GetTransform()->localEulerAngles();
    angles.z = m_OriginalRotation;
    GetTransform()->SetLocalEulerAngles(angles);
    GetSceneObject()->SetActive(false);
    // With the progress gone, Refresh returns at once until the next OnShow. The copied cells are
    // left as they are, so Cell() still gives the last one shown.
    m_AdventureInfo = nullptr;
    m_HasParent = false;
    m_Lit = false;
}

// ---- Collected item ----

void AdventureMapBuffItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "ImgIcon", ImgIcon);
}

void AdventureMapBuffItem::OnInit()
{
    m_ImgBackground = GetSceneObject()->GetComponent<engine::Image>();
}

void AdventureMapBuffItem::OnShow(const AdventureItemInfo& info)
{
    if (m_ImgBackground != nullptr)
    {
        // Only the Image component is switched, not its object, so a piece without the frame stays
        // active. It is set both ways because the same piece may show an item after a buff.
        m_ImgBackground->SetEnabled(info.ResourceType == DRAdventureMapInfo::ResourceType::Item);
    }
    const auto* infos = LoadedTable<DRAdventureMapInfo>();
    if (const DRAdventureMapInfo* row = infos != nullptr ? infos->GetDataRow(info.Id) : nullptr)
    {
        SetSprite(ImgIcon, AdventureIconName(row->Icon(), row->ForMultipleLanguage()));
    }
}

} // namespace Pavondel2
