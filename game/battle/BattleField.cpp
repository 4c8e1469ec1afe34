/*
 * Plays the battle in the scene: it sets up the pieces, passes taps and the screen's commands to
 * the line-up, and acts out each round. BattleLineup holds where a piece belongs and BattleRules
 * works out the scores; Sync and RoundSequence carry those answers over to the figures. OnShow
 * prepares the line-up and spawns the pieces, OnAttached collects them, and the first enemies are
 * drawn once all enemies are there. The position of a piece in m_Pieces is also its index in the
 * line-up, so the two must grow together and keep their order.
 */
#include "game/battle/BattleField.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteLine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "framework/core/Log.h"
#include "framework/entity/EntityComponent.h"
#include "framework/event/EventComponent.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleTutor.h"
#include "game/battle/BattleTutors.h"
#include "game/battle/ChainLightning.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/data/rows/DRBattle.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRLogic.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/effects/ParticlesMove.h"
#include "game/frame/entity/EntityExtension.h"

#include <algorithm>
#include <cmath>

namespace Pavondel2
{

namespace
{

constexpr int kBonusSound = 60;
// Role rows of this type are the enemy figures; SpawnPieces takes the one whose place among them
// matches the chapter.
constexpr int kEnemyRoleType = 9;
const char* const kBubbleAsset = "BubbleAudience";

// A missing object is logged and returned as null instead of stopping the set-up, so the code
// using these pointers has to tolerate null.
engine::SceneObject* FindObject(engine::Transform* root, const std::string& path)
{
    engine::Transform* t = root->Find(path);
    if (t == nullptr)
    {
        framework::Log::Warning("The battle field has no '{0}'.", path);
        return nullptr;
    }
    return t->GetSceneObject();
}

// Null can mean two things: the object is missing, which is logged, or it lacks the component,
// which is not.
template <class T> T* FindPart(engine::Transform* root, const std::string& path)
{
    engine::SceneObject* object = FindObject(root, path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

engine::Vector3 WorldOf(engine::SceneObject* marker)
{
    return marker != nullptr ? marker->GetTransform()->position() : engine::Vector3{};
}

} // namespace

// The logic type is chosen here and the data travels along as user data, which OnShow reads back
// as BattleFieldData.
void EntityExtension::ShowBattleField(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<BattleFieldData>& data)
{
    ShowEntity(entityComponent, framework::EntityLogicType::Of<BattleField>(),
               Constant::Configs::EntityGroupName_Background, PriorityHigh, data);
}

void EntityExtension::ShowBattleTutor(framework::EntityComponent& entityComponent,
                                      const std::shared_ptr<BattleTutorData>& data)
{
    ShowTrainerEntity(entityComponent, framework::EntityLogicType::Of<BattleTutor>(), data);
}

// Looks up the parts of the prefab by path and reads the rule values once. OnShow relies on all
// this and sets only what differs from battle to battle.
void BattleField::OnInit(const std::any& userData)
{
    Entity::OnInit(userData);
    engine::Transform* root = GetTransform();
    m_ImgBattleField = FindPart<engine::SpriteRenderer>(root, "Battle_Arena");
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = std::to_string(i + 1);
        m_RoleShades[i] = FindObject(root, "Our_Carpet/Role_Shade" + n);
        m_RolePlaces[i] = FindObject(root, "Our_Carpet/Role_Place" + n);
        m_BattlePlaces[i] = FindObject(root, "Our_Carpet/Role_BattlePlace" + n);
        m_EnemyShades[i] = FindObject(root, "Enemy_Carpet/Enemy_Shade" + n);
        m_EnemyPlaces[i] = FindObject(root, "Enemy_Carpet/Enemy_Place" + n);
        m_EnemyBattlePlaces[i] = FindObject(root, "Enemy_Carpet/Enemy_BattlePlace" + n);
        m_LeftAudiences[i] = FindObject(root, "Battle_Audience/PointL" + n);
        m_RightAudiences[i] = FindObject(root, "Battle_Audience/PointR" + n);
    }
    const auto markers = [root](const char* format, int count, std::vector<engine::Transform*>& out)
    {
        for (int i = 0; i < count; ++i)
        {
            engine::SceneObject* marker = FindObject(root, engine::Format(format, i));
            // A marker that is not found still takes its place as null, so that index i keeps
            // meaning marker i. SpawnPieces tests for null before using one.
            out.push_back(marker != nullptr ? marker->GetTransform() : nullptr);
        }
    };
    // Each side has two sets of waiting places, one for an odd and one for an even number of
    // pieces; the counts limit how many markers are looked for.
    markers("Role{0}_Odd", 9, m_TutorOddPositions);
    markers("Role{0}_Even", 8, m_TutorEvenPositions);
    markers("Enemy{0}_Odd", 5, m_EnemyOddPositions);
    markers("Enemy{0}_Even", 6, m_EnemyEvenPositions);
    m_OurLightning1 = FindObject(root, "Lightning_Our");
    m_OurLightning2 = FindObject(root, "Lightning_Our2");
    m_EnemyLightning1 = FindObject(root, "Lightning_Enemy");
    m_EnemyLightning2 = FindObject(root, "Lightning_Enemy2");
    for (engine::SceneObject* o : {m_OurLightning1, m_OurLightning2, m_EnemyLightning1, m_EnemyLightning2})
    {
        if (o == nullptr)
        {
            continue;
        }
        // The own side's lines are blue and the enemy's red. Both are drawn by components added
        // here, so the prefab needs to supply only the empty objects.
        const bool own = o == m_OurLightning1 || o == m_OurLightning2;
        auto* line = o->AddComponent<engine::SpriteLine>();
        line->SetSprite("UI", "U_White");
        line->SetColor(own ? engine::Color(0.19f, 0.78f, 1.0f, 0.9f)
                           : engine::Color(1.0f, 0.25f, 0.25f, 0.9f));
        line->SetWidth(0.12f);
        line->SetSortingOrder(-800);
        // Through the figures' bodies rather than along their feet.
        o->AddComponent<ChainLightning>()->yOffset = 0.6f;
    }
    m_PPoint = FindPart<ParticlesMove>(root, "Lightning_Our2/P_Point");
    m_EnemyPPoint = FindPart<ParticlesMove>(root, "Lightning_Enemy2/P_Point");
    m_OurPoint = FindObject(root, "Our_Point");
    m_EnemyPoint = FindObject(root, "Enemy_Point");
    m_OurTextPoint = FindPart<engine::TextMesh>(root, "Our_Point/BG/Text_Point");
    m_EnemyTextPoint = FindPart<engine::TextMesh>(root, "Enemy_Point/BG/Text_Point");
    m_OurTextAdd = FindObject(root, "Our_Point/BG/Image_Add");
    m_EnemyTextAdd = FindObject(root, "Enemy_Point/BG/Image_Add");
    m_ImageAdd = FindPart<engine::SpriteRenderer>(root, "Our_Point/BG/Image_Add/Image_Num");
    m_EnemyImageAdd = FindPart<engine::SpriteRenderer>(root, "Enemy_Point/BG/Image_Add/Image_Num");
    m_OurPointShade = FindObject(root, "Our_Point/Shade");
    m_EnemyPointShade = FindObject(root, "Enemy_Point/Shade");

    // Worth of the line-up bonuses: same attribute, same value and straight. ScoreRound receives
    // them with each round.
    m_Rules.SameAttribute = ArenaTables::ParamInt("Battle_Rule1", 1);
    m_Rules.SameValue = ArenaTables::ParamInt("Battle_Rule2", 2);
    m_Rules.Straight = ArenaTables::ParamInt("Battle_Rule3", 3);
    const auto delay = ArenaTables::ParamFloatPair("Battle_AudienceDelay", {0.5f, 1.5f});
    m_AudienceDelayLow = delay.first;
    m_AudienceDelayHigh = delay.second;
}

// Looks up what the first attribute gains against the second. The order matters: swapping the
// arguments asks for a different row. A pair without a row, or a missing table, counts as 0. Both
// the line-up and the scoring use this as their callback.
int BattleField::Restraint(AttributeType own, AttributeType enemy) const
{
    const auto* table = ArenaTables::Get<DRLogic>();
    const DRLogic* row = table != nullptr
                             ? table->GetDataRow([&](const DRLogic& r)
                                                 { return r.RoleType() == own && r.BlockType() == enemy; })
                             : nullptr;
    return row != nullptr ? row->Para() : 0;
}

// Sets up one battle in a fixed order: clear the old state, subscribe, fill the line-up, then
// spawn. The line-up must be reset before the first piece attaches, because OnAttached adds to it
// at once.
void BattleField::OnShow(const std::any& userData)
{
    Entity::OnShow(userData);
    const auto data = GetEntityDataAs<BattleFieldData>();
    m_Battle = data != nullptr ? data->BattleData : nullptr;
    m_Chap = data != nullptr ? data->BattleChap : nullptr;
    m_Pieces.clear();
    m_OurTutorCount = 0;
    m_FinalTotalValue = m_FinalEnemyTotalValue = 0;
    m_IsReady = m_InBattle = m_FirstRoundDrawn = false;
    for (engine::SceneObject* o : {m_OurLightning1, m_OurLightning2, m_EnemyLightning1, m_EnemyLightning2})
    {
        engine::SetActiveIfPresent(o, false);
    }
    GameEntry::Event->Subscribe(TutorClickedArgs::EventId(), this,
                                [this](const void* sender, const framework::GameEventArgs&)
                                { OnTutorClicked(sender); });
    GameEntry::Event->Subscribe(BattleArgs::EventId(), this,
                                [this](const void*, const framework::GameEventArgs& e) { OnBattleEvent(e); });
    // Checked after subscribing, so the two Unsubscribe calls in OnHide have their counterparts.
    // m_FirstRoundDrawn stays false here, which keeps taps and automatic placing without effect.
    if (m_Battle == nullptr || m_Chap == nullptr)
    {
        framework::Log::Error("The battle field was shown without a battle.");
        return;
    }
    if (m_ImgBattleField != nullptr)
    {
        m_ImgBattleField->SetSprite("Battle", m_Chap->FieldIcon());
    }
    std::vector<std::pair<AttributeType, int>> order;
    for (const auto& pair : m_Battle->GenerateBattleList())
    {
        order.emplace_back(pair.Item1, pair.Item2);
    }
    // The masks form one flat list, round after round: rounds of 1 and 3 pieces give four flags,
    // the first for round 1. TutorNumber counts rounds from 1 but MaskFlag from 0, hence r - 1.
    std::vector<bool> masks;
    std::vector<int> rounds;
    for (int r = 1; r <= m_Battle->Round(); ++r)
    {
        const int n = m_Battle->TutorNumber(r);
        rounds.push_back(n);
        for (int k = 0; k < n; ++k)
        {
            masks.push_back(m_Battle->MaskFlag(r - 1, k));
        }
    }
    m_Lineup.Reset(rounds, order, masks,
                   [this](AttributeType own, AttributeType enemy) { return Restraint(own, enemy); });
    m_Lineup.UpdateRound();
    ShowBoards(false);
    ShowBonus(true, 0);
    ShowBonus(false, 0);
    SpawnPieces();
    // Brings the carpets and the pieces attached so far into line; enemies arriving later are
    // placed by the Sync in DrawFirstRound.
    Sync();
}

// Requests the enemies first and then the player's unlocked tutors. The pieces are not stored
// here: they join m_Pieces and the line-up when they attach, so their indexes follow the order of
// arrival and not the order of these loops.
void BattleField::SpawnPieces()
{
    const auto* roles = ArenaTables::Get<DRRole>();
    const std::vector<const DRRole*> enemyRoles =
        roles != nullptr
            ? roles->GetDataRows([](const DRRole& r) { return static_cast<int>(r.Type()) == kEnemyRoleType; })
            : std::vector<const DRRole*>{};
    const int chap = m_Chap->Chap();
    // Chapters count from 1: chapter 1 takes the first enemy role. A chapter outside the list
    // leaves null, and the battle is then logged as having no enemy instead of reading past the
    // end.
    const DRRole* enemyRole = chap >= 1 && chap <= static_cast<int>(enemyRoles.size())
                                  ? enemyRoles[static_cast<std::size_t>(chap - 1)]
                                  : nullptr;
    const auto enemies = m_Battle->BattleDetail();
    const int enemyCount = static_cast<int>(enemies.size());
    if (enemyRole == nullptr)
    {
        framework::Log::Error("Battle chapter {0} has no enemy role.", chap);
        return;
    }
    // Parity picks the marker set: 5 enemies stand on the odd markers, 6 on the even ones.
    const auto& enemyMarkers = enemyCount % 2 != 0 ? m_EnemyOddPositions : m_EnemyEvenPositions;
    for (int i = 0; i < enemyCount; ++i)
    {
        const int marker = BattleRules::WaitingMarker(true, enemyCount, i);
        auto data = std::make_shared<BattleTutorData>(
            EntityExtension::GenerateSerialId(), Id(), i, enemyRole->Id(),
            enemies[static_cast<std::size_t>(i)].Item1, enemies[static_cast<std::size_t>(i)].Item2,
            enemyRole->Prefab());
        data->IsEnemy = true;
        // An enemy without a waiting place is still shown, at the data's default position, because
        // the first draw waits for the full number of enemies.
        if (marker >= 0 && enemyMarkers[static_cast<std::size_t>(marker)] != nullptr)
        {
            // Start places are given in local coordinates, while the moves ordered later by Sync
            // use world positions.
            data->SetPosition(enemyMarkers[static_cast<std::size_t>(marker)]->localPosition());
        }
        EntityExtension::ShowBattleTutor(*GameEntry::Entity, data);
    }
    const auto tutors = BattleTutors::UnlockedTutors();
    const int own = static_cast<int>(tutors.size());
    const auto& ownMarkers = own % 2 != 0 ? m_TutorOddPositions : m_TutorEvenPositions;
    for (int i = 0; i < own; ++i)
    {
        const auto& tutor = tutors[static_cast<std::size_t>(i)];
        const int marker = BattleRules::WaitingMarker(false, own, i);
        // A tutor without a waiting place is left out altogether and so must not be counted below.
        if (marker < 0)
        {
            framework::Log::Error("The battle field has no waiting place for tutor {0} of {1}.", i + 1, own);
            continue;
        }
        auto data = std::make_shared<BattleTutorData>(EntityExtension::GenerateSerialId(), Id(), i,
                                                      tutor.Role->Id(), tutor.Row->Type(),
                                                      tutor.Row->Attribute(), tutor.Role->Prefab());
        if (ownMarkers[static_cast<std::size_t>(marker)] != nullptr)
        {
            data->SetPosition(ownMarkers[static_cast<std::size_t>(marker)]->localPosition());
        }
        // IsReady compares the attached tutors with this number, so it has to cover exactly the
        // pieces requested; a skipped one included here would keep the field from ever becoming
        // ready.
        ++m_OurTutorCount;
        EntityExtension::ShowBattleTutor(*GameEntry::Entity, data);
    }
}

// Takes in a piece once it hangs under the field. AddPiece and push_back belong together: leaving
// out one of them would shift the indexes, and a tap would move the wrong piece.
void BattleField::OnAttached(framework::EntityLogic* childEntity, engine::Transform* parentTransform,
                             const std::any& userData)
{
    Entity::OnAttached(childEntity, parentTransform, userData);
    auto* piece = dynamic_cast<BattleTutor*>(childEntity);
    if (piece == nullptr || m_Battle == nullptr)
    {
        return;
    }
    m_Lineup.AddPiece(piece->IsEnemy(), piece->GetAttrType(), piece->GetAttrValue());
    m_Pieces.push_back(piece);
    // Each enemy raises the count by one, so equality is met a single time, with the last enemy,
    // and the first draw starts once. Own pieces do not delay it.
    if (piece->IsEnemy() && static_cast<int>(m_Lineup.EnemyList().size()) == m_Battle->AllTutorNumber())
    {
        StartSequence(DrawFirstRound());
    }
}

// Waits a moment after the last enemy has attached, then sends the enemies of round 1 to their
// places and opens the field for taps.
engine::Sequence BattleField::DrawFirstRound()
{
    co_await engine::WaitForSeconds(0.1f);
    m_Lineup.UpdateEnemies();
    m_FirstRoundDrawn = true;
    Sync();
    // Tells the screen whether there is something to reveal, so the ad button shows only when a
    // drawn enemy is masked.
    Fire(m_Lineup.HasMaskedEnemy() ? BattleArgsType::ShowMaskButton : BattleArgsType::HideMaskButton);
    // CheckStraight answers for both sides as a pair: first is the own line-up, second the
    // enemy's.
    SetLightning(m_EnemyLightning1, false, m_Lineup.CheckStraight().second);
}

// Becomes true when the requested tutors and all enemies have attached, and then stays true until
// OnShow or OnHide resets it, whatever later rounds do to the lists. Enemies are summed over the
// waiting and the drawn list, so the first draw does not upset the test.
bool BattleField::IsReady()
{
    if (!m_IsReady && m_Battle != nullptr && m_OurTutorCount > 0 &&
        static_cast<int>(m_Lineup.TutorList().size()) == m_OurTutorCount &&
        static_cast<int>(m_Lineup.EnemyList().size() + m_Lineup.EnemyPrepareList().size()) ==
            m_Battle->AllTutorNumber())
    {
        m_IsReady = true;
    }
    return m_IsReady;
}

// Turns a line-up index into its figure and gives null for an index outside the list.
BattleTutor* BattleField::PieceAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Pieces.size()) ? m_Pieces[static_cast<std::size_t>(index)]
                                                                   : nullptr;
}

BattleTutor* BattleField::GetFirstTutor() const
{
    return m_Lineup.TutorList().empty() ? nullptr : PieceAt(m_Lineup.TutorList().front());
}

// Stops the sequences before clearing the pieces, since a round still running would look its
// pieces up in a list that is now empty.
void BattleField::OnHide(bool isShutdown, const std::any& userData)
{
    StopAllSequences();
    if (GameEntry::Event != nullptr)
    {
        GameEntry::Event->Unsubscribe(TutorClickedArgs::EventId(), this);
        GameEntry::Event->Unsubscribe(BattleArgs::EventId(), this);
    }
    // With both flags down, a field that is shown again starts neither ready nor in battle.
    m_IsReady = m_InBattle = false;
    DestroyBubbles();
    m_Pieces.clear();
    Entity::OnHide(isShutdown, userData);
}

// The field passes itself as the sender. It listens to this id as well, but the types it fires are
// left to the default branch of its own handler.
void BattleField::Fire(BattleArgsType type)
{
    GameEntry::Event->Fire(static_cast<const void*>(this), BattleArgs::Fill(type));
}

// Called after each change of the own line-up. The screen swaps its start and placing buttons on
// the event, and the own line of lightning appears only for a full line-up that forms a straight.
void BattleField::FirePrepareState()
{
    const bool done = m_Lineup.PrepareDone();
    Fire(done ? BattleArgsType::PrepareReady : BattleArgsType::PrepareRevert);
    SetLightning(m_OurLightning1, true, done && m_Lineup.CheckStraight().first);
}

void BattleField::OnTutorClicked(const void* sender)
{
    // Taps count only between the first draw and PreStartBattle, and again after a round has
    // ended; at other times the line-up must not change under the running sequence.
    if (m_InBattle || !m_FirstRoundDrawn)
    {
        return;
    }
    // The sender is compared and not followed, so an unknown pointer is simply not found. For the
    // comparison to work it must have been passed as a BattleTutor pointer.
    const auto it = std::find(m_Pieces.begin(), m_Pieces.end(), static_cast<const BattleTutor*>(sender));
    if (it == m_Pieces.end())
    {
        return;
    }
    // The line-up decides whether the tap places the piece or takes it back; Sync then shows the
    // result.
    m_Lineup.Tap(static_cast<int>(it - m_Pieces.begin()));
    Sync();
    FirePrepareState();
}

// Carries out the screen's commands. In each case the line-up changes first, then Sync moves the
// figures, and lightning comes last because it takes its ends from the new line-up.
void BattleField::OnBattleEvent(const framework::GameEventArgs& e)
{
    const auto& args = static_cast<const BattleArgs&>(e);
    switch (args.EventType)
    {
    case BattleArgsType::AutoConfig:
        // Guarded like a tap, since automatic placing changes the same line-up.
        if (!m_InBattle && m_FirstRoundDrawn)
        {
            m_Lineup.AutoConfig();
            Sync();
            FirePrepareState();
        }
        break;
    case BattleArgsType::ShowMaskedEnemies:
        m_Lineup.RemoveMasks();
        Sync();
        SetLightning(m_EnemyLightning1, false, m_Lineup.CheckStraight().second);
        break;
    case BattleArgsType::PreStartBattle:
        // Locks the line-up while the round board is still up, about a second before StartBattle
        // arrives.
        m_InBattle = true;
        // The fight shows every enemy openly, with or without the ad. The enemy's straight is
        // tested again afterwards.
        m_Lineup.RemoveMasks();
        Sync();
        SetLightning(m_EnemyLightning1, false, m_Lineup.CheckStraight().second);
        break;
    case BattleArgsType::StartBattle:
        for (int p : m_Lineup.PrepareList())
        {
            if (BattleTutor* piece = PieceAt(p))
            {
                // The line-up slot picks the battle place, so pieces keep their left-to-right
                // order when they step forward.
                piece->GotoBattlePosition(
                    WorldOf(m_BattlePlaces[static_cast<std::size_t>(m_Lineup.At(p).Slot)]));
            }
        }
        for (int p : m_Lineup.EnemyPrepareList())
        {
            if (BattleTutor* piece = PieceAt(p))
            {
                piece->GotoBattlePosition(
                    WorldOf(m_EnemyBattlePlaces[static_cast<std::size_t>(m_Lineup.At(p).Slot)]));
            }
        }
        // Marks the pieces as being in battle once they have been sent off. Sync leaves that state
        // where it is, so a later call cannot pull them back to their carpets.
        m_Lineup.SetInBattlePositions();
        StartSequence(RoundSequence());
        break;
    case BattleArgsType::BackToBattleForm:
        // The player leaves the screen before the start: the own line-up is given up and its
        // lightning goes out.
        m_Lineup.BackToBattleForm();
        Sync();
        SetLightning(m_OurLightning1, true, false);
        break;
    default:
        break;
    }
}

// Copies the line-up onto the scene: carpet shades, masks, places and effects. It runs one way
// only, so changes belong in the line-up first, followed by a call to this.
void BattleField::Sync()
{
    for (int slot = 0; slot < 3; ++slot)
    {
        engine::SetActiveIfPresent(m_RoleShades[static_cast<std::size_t>(slot)], m_Lineup.OwnShade(slot));
        engine::SetActiveIfPresent(m_EnemyShades[static_cast<std::size_t>(slot)], m_Lineup.EnemyShade(slot));
    }
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
    {
        BattleTutor* piece = m_Pieces[i];
        const BattleLineup::Piece& state = m_Lineup.At(static_cast<int>(i));
        // Pieces the line-up has written off keep their index but are no longer moved or masked.
        if (piece == nullptr || state.Gone)
        {
            continue;
        }
        piece->SetInMask(state.Masked);
        switch (state.Pos)
        {
        case TutorPosFlag::InOrgPos:
            piece->GotoOrgPos();
            break;
        case TutorPosFlag::InReadyPos:
            // Slot is used as an array index in the two ready cases alone, where the line-up has
            // given the piece a place from 0 to 2.
            piece->GotoReadyPos(WorldOf(m_RolePlaces[static_cast<std::size_t>(state.Slot)]), state.Slot);
            break;
        case TutorPosFlag::InEnemyReadyPos:
            piece->GotoEnemyReadyPos(WorldOf(m_EnemyPlaces[static_cast<std::size_t>(state.Slot)]),
                                     state.Slot);
            break;
        case TutorPosFlag::InBattlePos:
            break;
        }
        piece->ApplyEffects(state);
    }
}

void BattleField::SetScores(int own, int enemy)
{
    if (m_OurTextPoint != nullptr)
    {
        m_OurTextPoint->SetText(std::to_string(own));
    }
    if (m_EnemyTextPoint != nullptr)
    {
        m_EnemyTextPoint->SetText(std::to_string(enemy));
    }
}

void BattleField::ShowBoards(bool visible)
{
    engine::SetActiveIfPresent(m_OurPoint, visible);
    engine::SetActiveIfPresent(m_EnemyPoint, visible);
    engine::SetActiveIfPresent(m_OurPointShade, visible);
    engine::SetActiveIfPresent(m_EnemyPointShade, visible);
}

// Shows the gain popup of one side. A value of 0 hides it, which is how callers clear it; a gain
// of 2 shows the sprite named "2".
void BattleField::ShowBonus(bool own, int value)
{
    engine::SceneObject* popup = own ? m_OurTextAdd : m_EnemyTextAdd;
    engine::SpriteRenderer* number = own ? m_ImageAdd : m_EnemyImageAdd;
    engine::SetActiveIfPresent(popup, value > 0);
    if (number != nullptr && value > 0)
    {
        number->SetSprite("Battle", std::to_string(value));
    }
}

// Works the second line of a side, the one used during the fight; the first line belongs to the
// preparation.
void BattleField::ShowLightning(bool own, bool visible)
{
    SetLightning(own ? m_OurLightning2 : m_EnemyLightning2, own, visible);
}

// Stretches a line across the placed pieces of one side, or hides it. At least two pieces are
// needed: with one, both ends would be the same piece and the line stays off.
void BattleField::SetLightning(engine::SceneObject* lightning, bool own, bool visible)
{
    if (lightning == nullptr)
    {
        return;
    }
    auto* chain = lightning->GetComponent<ChainLightning>();
    if (chain != nullptr)
    {
        // From the piece in the lowest slot to the one in the highest, following them as they move.
        BattleTutor* first = nullptr;
        BattleTutor* last = nullptr;
        int low = 0;
        int high = 0;
        // When the line is to be hidden the loop runs over an empty list, so both ends become null
        // and the line lets go of the figures it followed.
        for (int p :
             visible ? (own ? m_Lineup.PrepareList() : m_Lineup.EnemyPrepareList()) : std::vector<int>{})
        {
            BattleTutor* piece = PieceAt(p);
            const int slot = m_Lineup.At(p).Slot;
            if (piece == nullptr)
            {
                continue;
            }
            // With pieces in slots 2, 0 and 1, the first ends up as the one in slot 0 and the last
            // as the one in slot 2, whatever order they were placed in.
            if (first == nullptr || slot < low)
            {
                first = piece;
                low = slot;
            }
            if (last == nullptr || slot > high)
            {
                last = piece;
                high = slot;
            }
        }
        chain->StartPosition = first != nullptr ? first->GetTransform() : nullptr;
        chain->EndPostion = last != nullptr ? last->GetTransform() : nullptr;
        visible = visible && first != nullptr && first != last;
    }
    lightning->SetActive(visible);
}

// Sends the particles of one scoring stage towards the scores. Stages name slots and not pieces,
// so each placed piece is checked for whether its slot is on the list.
void BattleField::PlayFlights(const BattleRules::ScoreStage& stage)
{
    // The restraint gain flies to the board, the whole-line bonuses to the number itself.
    const int which = stage.Tip == BattleArgsType::BattleTip1Show   ? 1
                      : stage.Tip == BattleArgsType::BattleTip2Show ? 2
                                                                    : 3;
    const auto send = [&](bool enemy, const std::vector<int>& slots)
    {
        const engine::SceneObject* board = enemy ? m_EnemyPoint : m_OurPoint;
        const engine::TextMesh* number = enemy ? m_EnemyTextPoint : m_OurTextPoint;
        const engine::Transform* target = which == 1 ? (board != nullptr ? board->GetTransform() : nullptr)
                                                     : (number != nullptr ? number->GetTransform() : nullptr);
        for (int p : enemy ? m_Lineup.EnemyPrepareList() : m_Lineup.PrepareList())
        {
            BattleTutor* piece = PieceAt(p);
            if (piece != nullptr && std::find(slots.begin(), slots.end(), m_Lineup.At(p).Slot) != slots.end())
            {
                piece->PlayPoint(which, target);
            }
        }
    };
    // A straight belongs to the line as a whole, so one particle leaves from the lightning for
    // each side that gains, and the single pieces send nothing.
    if (stage.Tip == BattleArgsType::BattleTip4Show)
    {
        const auto straight = [](ParticlesMove* move, int gain, const engine::TextMesh* number)
        {
            if (move != nullptr && gain > 0 && number != nullptr)
            {
                move->Play(0.5f, number->GetTransform(), false);
            }
        };
        straight(m_PPoint, stage.OwnGain, m_OurTextPoint);
        straight(m_EnemyPPoint, stage.EnemyGain, m_EnemyTextPoint);
        return;
    }
    send(false, stage.OwnFlights);
    send(true, stage.EnemyFlights);
}

// Plays one round from the walk forward to the result. The score is complete before the first
// wait; what follows only shows it stage by stage, so the animation cannot change the outcome.
engine::Sequence BattleField::RoundSequence()
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    const std::vector<int> own = m_Lineup.PrepareList();
    const std::vector<int> enemy = m_Lineup.EnemyPrepareList();
    const int n = static_cast<int>(own.size());
    const auto straight = m_Lineup.CheckStraight();
    const BattleRules::RoundScore score = BattleRules::ScoreRound(
        m_Lineup.ScorePieces(false), m_Lineup.ScorePieces(true),
        [this](AttributeType a, AttributeType b) { return Restraint(a, b); }, m_Rules);
    std::size_t stage = 0;
    float t = 0.0f;
    int margin = 0;
    BattleArgsType result = score.Result;

    m_InBattle = true;
    // The preparation lines go out while the pieces walk, and the fight lines come on 0.4 seconds
    // later.
    SetLightning(m_OurLightning1, true, false);
    SetLightning(m_EnemyLightning1, false, false);
    co_await engine::WaitForSeconds(0.4f);

    ShowLightning(true, straight.first);
    ShowLightning(false, straight.second);
    SetScores(m_Lineup.OrgTotalValue(), m_Lineup.OrgEnemyTotalValue());
    ShowBoards(true);
    ShowBonus(true, 0);
    ShowBonus(false, 0);
    for (int p : own)
    {
        PieceAt(p)->PlayAnimationWait();
    }
    for (int p : enemy)
    {
        PieceAt(p)->PlayAnimationWait();
    }
    co_await engine::WaitForSeconds(0.5f);

    // Restraint: a sound per pair, a tip only when a side gains.
    m_FinalTotalValue = score.OwnBase;
    m_FinalEnemyTotalValue = score.EnemyBase;
    for (int i = 0; i < n; ++i)
    {
        SoundExtension::PlaySound(kBonusSound);
    }
    while (stage < score.Stages.size())
    {
        // The restraint stage follows the pair sounds directly. Each later stage first pauses half
        // a second and plays its own sound, so the bonuses are heard apart.
        if (score.Stages[stage].Tip != BattleArgsType::BattleTip1Show)
        {
            co_await engine::WaitForSeconds(0.5f);
            SoundExtension::PlaySound(kBonusSound);
        }
        Fire(score.Stages[stage].Tip);
        PlayFlights(score.Stages[stage]);
        // A straight gets 0.6 seconds for its one flight per side, the other stages 0.9.
        co_await engine::WaitForSeconds(score.Stages[stage].Tip == BattleArgsType::BattleTip4Show ? 0.6f
                                                                                                  : 0.9f);
        Fire(BattleArgsType::BattleTipClose);
        // The gain is shown 0.2 seconds before the totals change, so the player can see what is
        // being added. A side without a gain has its popup hidden.
        ShowBonus(true, score.Stages[stage].OwnGain);
        ShowBonus(false, score.Stages[stage].EnemyGain);
        m_FinalTotalValue = score.Stages[stage].OwnScore;
        m_FinalEnemyTotalValue = score.Stages[stage].EnemyScore;
        co_await engine::WaitForSeconds(0.2f);
        SetScores(m_FinalTotalValue, m_FinalEnemyTotalValue);
        ++stage;
    }
    co_await engine::NextFrame();

    // The fight.
    ShowBonus(true, 0);
    ShowBonus(false, 0);
    // Bubbles from an earlier call are still there if this is set, and a second pair would lose
    // track of them.
    if (m_LeftBubble == nullptr)
    {
        MakeBubbles();
    }
    for (int p : own)
    {
        PieceAt(p)->PlaySkillAnimation();
        PieceAt(p)->HideAttribute();
    }
    for (int p : enemy)
    {
        PieceAt(p)->PlaySkillAnimation();
        PieceAt(p)->HideAttribute();
    }
    co_await engine::WaitForSeconds(1.5f);

    engine::SetActiveIfPresent(m_OurPointShade, false);
    engine::SetActiveIfPresent(m_EnemyPointShade, false);
    ShowLightning(true, false);
    ShowLightning(false, false);
    co_await engine::WaitForSeconds(0.5f);

    // Both numbers count down by the lower score: the winner ends at its lead.
    margin = std::min(m_FinalTotalValue, m_FinalEnemyTotalValue);
    t = 0.0f;
    while (t < 0.5f)
    {
        t += engine::Time::deltaTime();
        // Halfway, at t = 0.25, the 12 has lost 4.5 and shows 8, since lround rounds 7.5 away from
        // zero.
        SetScores(static_cast<int>(std::lround(m_FinalTotalValue - margin * std::min(2.0f * t, 1.0f))),
                  static_cast<int>(std::lround(m_FinalEnemyTotalValue - margin * std::min(2.0f * t, 1.0f))));
        co_await engine::NextFrame();
    }
    // Sets the exact end values, so that the boards do not depend on the last frame's rounding.
    SetScores(m_FinalTotalValue - margin, m_FinalEnemyTotalValue - margin);
    DestroyBubbles();

    for (int p : own)
    {
        PieceAt(p)->StopMartialArtSound();
        // The side that did not win plays its defeat. In a draw both conditions hold and both
        // sides fall.
        if (result != BattleArgsType::Win)
        {
            PieceAt(p)->PlayFailAnim();
        }
    }
    for (int p : enemy)
    {
        if (result != BattleArgsType::Lose)
        {
            PieceAt(p)->PlayFailAnim();
        }
    }
    co_await engine::WaitForSeconds(0.8f);

    // The screen learns of the outcome here and builds its result board while the field clears up.
    Fire(result);
    for (int p : own)
    {
        // The figure is hidden but its entry in m_Pieces remains, so the indexes of the pieces
        // still waiting do not move.
        GameEntry::Entity->HideEntity(PieceAt(p));
    }
    for (int p : enemy)
    {
        GameEntry::Entity->HideEntity(PieceAt(p));
    }
    ShowBoards(false);
    // When another round follows, its enemies are placed and the mask button and enemy lightning
    // are set anew, as after the first draw. After the last round nothing more is set up.
    if (m_Lineup.NextRound())
    {
        Sync();
        Fire(m_Lineup.HasMaskedEnemy() ? BattleArgsType::ShowMaskButton : BattleArgsType::HideMaskButton);
        SetLightning(m_EnemyLightning1, false, m_Lineup.CheckStraight().second);
    }
    // Released at the very end, so that a tap cannot reach the line-up before the next round
    // stands.
    m_InBattle = false;
}

// Puts one speech bubble on each side of the audience, at once if the prefab is cached and
// otherwise when it has loaded. Both ways run through the same function.
void BattleField::MakeBubbles()
{
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = AssetUtility::GetEntityAsset(kBubbleAsset);
    const std::weak_ptr<int> alive = m_Alive;
    const auto make = [this, alive](const std::shared_ptr<const engine::Template>& prefab)
    {
        // A load can finish late. The weak pointer is tested first, because once the field is gone
        // its members must not be touched; then come a failed load, a hidden field and bubbles
        // already made.
        if (alive.expired() || prefab == nullptr || !Available() || m_LeftBubble != nullptr)
        {
            return;
        }
        engine::Random& random = engine::Random::Shared();
        // Range leaves out its upper end, so the index is 0, 1 or 2 and fits the three audience
        // places.
        engine::SceneObject* left = m_LeftAudiences[static_cast<std::size_t>(random.Range(0, 3))];
        engine::SceneObject* right = m_RightAudiences[static_cast<std::size_t>(random.Range(0, 3))];
        if (left == nullptr || right == nullptr)
        {
            return;
        }
        m_LeftBubble = engine::Instantiate(*prefab, left->GetTransform());
        m_RightBubble = engine::Instantiate(*prefab, right->GetTransform());
        // Both stay hidden until their own delay is over; the two delays are drawn separately, so
        // the sides do not speak together.
        m_LeftBubble->SetActive(false);
        m_RightBubble->SetActive(false);
        StartSequence(Bubble(false, random.Range(m_AudienceDelayLow, m_AudienceDelayHigh)));
        StartSequence(Bubble(true, random.Range(m_AudienceDelayLow, m_AudienceDelayHigh)));
    };
    if (cache->HasCachedPrefab(path))
    {
        make(cache->GetCachedPrefab(path));
        return;
    }
    cache->LoadPrefab(path, [make](const std::string&, std::shared_ptr<const engine::Template> prefab,
                                   const std::string&) { make(prefab); });
}

// Waits out the delay, then shows one of 20 audience lines picked at random.
engine::Sequence BattleField::Bubble(bool left, float delay)
{
    engine::Random& random = engine::Random::Shared();
    const int k = random.RangeInclusive(1, 20);
    engine::SceneObject* bubble = nullptr;
    engine::TextMesh* text = nullptr;
    co_await engine::WaitForSeconds(delay);
    // Read after the wait and not before it, because the bubbles may have been destroyed in the
    // meantime and the pointer would then be null.
    bubble = left ? m_LeftBubble : m_RightBubble;
    text = bubble != nullptr ? bubble->GetComponentInChildren<engine::TextMesh>(true) : nullptr;
    if (text != nullptr)
    {
        LocalizationExtension::SetTerm(*text, "Battle_Audience" + std::to_string(k));
        bubble->SetActive(true);
    }
    co_await engine::WaitForSeconds(0.2f);
    // Picks one of the sounds 61 to 63.
    SoundExtension::PlaySound(60 + random.RangeInclusive(1, 3));
}

void BattleField::DestroyBubbles()
{
    // Goes through the addresses of the two members so that the members themselves become null.
    // MakeBubbles and Bubble take null to mean that there is no bubble, which lets the next round
    // make a new pair.
    for (engine::SceneObject** bubble : {&m_LeftBubble, &m_RightBubble})
    {
        if (*bubble != nullptr)
        {
            engine::World::Destroy(*bubble);
            *bubble = nullptr;
        }
    }
}

} // namespace Pavondel2
