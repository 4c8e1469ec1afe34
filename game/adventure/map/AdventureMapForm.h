#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/MapItemInfo.h"
#include "game/data/records/AdventureInfo.h"
#include "game/frame/ui/HasTaskForm.h"

#include <any>
#include <memory>
#include <vector>

namespace engine
{
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class AdventureInfo;
class AdventureMapArrow;
class AdventureMapBuffItem;
class AdventureMapItem;
class AdventureMapPanelChapter;
class AdventureMapPanelObstacle;
class AdventureMapPanelReward;
class ChapterInfo;
class DRAdventureMap;

// The adventure map of the club being played (UIFormId::AdventureMapForm): its nodes joined by
// arrows as the map row's layout places them, the items and buffs collected on it, the selection
// marker and the side panel of the selected node. A normal node starts a run, a chest that can be
// reached is collected at once (the reward popup shows it), an obstacle is cleared with its tool; the
// map list switches to another map of the club.
//
// The map shown is the club's current adventure progress, the very record the runs pass; switching
// maps makes the chosen map the current one (saved "CurrentAdvenureMapId" and the controller's record
// together), so the run and the map always agree.
//
// Nodes, arrows and collected icons are pools in the template ("Node0".., "Arrow0".., "Buff0"..,
// "Collected0".., as many as the template holds); a node is renamed "Node_{key}" while shown, its
// position key ("2-1" for chapter 2 of type 1, "2-1-2" for sub cell 1 of type 2 under chapter 2).
//
// Template type "AdventureMapForm"; fields "BtnBack", "BtnChapter", "ChapterTip", "PanelMap",
// "ImgBackground", "ImgChoose", "PanelBuff", "PanelItem", "BtnInfo", "TxtChapter", "PanelChapter",
// "PanelObstacle", "PanelReward" and the pools above.
class AdventureMapForm : public HasTaskForm
{
public:
    engine::Button* BtnBack = nullptr;
    engine::Button* BtnChapter = nullptr;
    engine::SceneObject* ChapterTip = nullptr;
    engine::RectTransform* PanelMap = nullptr;
    engine::Image* ImgBackground = nullptr;
    engine::Image* ImgChoose = nullptr;
    engine::Button* BtnInfo = nullptr;
    engine::Text* TxtChapter = nullptr;
    AdventureMapPanelChapter* PanelChapter = nullptr;
    AdventureMapPanelObstacle* PanelObstacle = nullptr;
    AdventureMapPanelReward* PanelReward = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void SelectMapItem(AdventureMapItem* item);
    void OnStartAdventure();
    // Shows that map of the club being played (the map list's choice).
    void SwitchMap(const DRAdventureMap& map);

    const DRAdventureMap* AdventureMap() const { return m_AdventureMap; }
    AdventureInfo* Progress() const { return m_AdventureInfo; }
    AdventureMapItem* SelectedMapItem() const { return m_SelectedMapItem; }
    const std::vector<AdventureMapItem*>& UsingMapItems() const { return m_UsingMapItems; }
    const std::vector<AdventureMapArrow*>& UsingMapArrows() const { return m_UsingMapArrows; }
    int AdventureCount() const;
    // Where the tutorial points: the picker's plus and the start button.
    engine::Vector3 GetBtnPlusPosition() const;
    engine::Vector3 GetBtnStartPosition() const;
    engine::Vector3 GetBtnMapInfoPosition() const;
    engine::SceneObject* MapInfoTipHand() const { return m_MapInfoTipHand; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void LoadAdventureMap(const DRAdventureMap& map, AdventureInfo& progress);
    void LayoutMap();
    void UpdateChapterTip();
    void RefreshCollected();
    void ClearUsingItems();
    void SelectRewardItem(AdventureMapItem& item);
    void OnChapterPassed(const framework::GameEventArgs& e);
    engine::Sequence PassChapterCo(const ChapterInfo* record, const ChapterInfo* parent);
    void HidePanels();
    bool IsCurrentProgress() const;
    // The pass sequences of the map shown; a map load stops them, so nothing of an old map lands on
    // the next one.
    void StopMapSequences();
    engine::Sequence ShowMapInfoTip();
    void DestroyMapInfoTip();

    std::vector<AdventureMapItem*> m_NodePool;
    std::vector<AdventureMapArrow*> m_ArrowPool;
    std::vector<AdventureMapBuffItem*> m_BuffItems;
    std::vector<AdventureMapBuffItem*> m_CollectedItems;

    std::vector<MapItemInfo> m_MapItemInfos;
    std::vector<AdventureMapItem*> m_UsingMapItems;
    std::vector<AdventureMapItem*> m_AvailableMapItems;
    std::vector<AdventureMapArrow*> m_UsingMapArrows;
    std::vector<AdventureMapArrow*> m_AvailableMapArrows;
    engine::RectTransform* m_ChooseTrans = nullptr;
    const DRAdventureMap* m_AdventureMap = nullptr;
    AdventureInfo* m_AdventureInfo = nullptr;
    // The progress shown when it is not the controller's (a later club's record is current).
    std::unique_ptr<AdventureInfo> m_OwnedInfo;
    AdventureMapItem* m_SelectedMapItem = nullptr;
    std::vector<engine::SequenceHandle> m_MapSequences;
    // The hand on the help button until the player has used it once.
    engine::SceneObject* m_MapInfoTipHand = nullptr;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
