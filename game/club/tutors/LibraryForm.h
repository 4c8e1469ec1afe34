#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class DRLibrary;
class LibrayArenaItem;

// The library: one entry per arena kind, the selected kind's stage, its next cut of the training
// time, the description and the jade price, and the raise of its study level. A raise opens the
// stage-up popup and fires UpgradeLibraryEventArgs.
//
// Template type "LibraryForm"; fields: "Items" (paths of the LibrayArenaItem entries, in order), the
// parts "TxtArenaName", "ImgArenaBg", "ImgArenaIcon", "PanelLevel", "TxtLevel", "PanelLock",
// "TxtLock", "PanelTime", "TxtTime", "PanelDesc", "TxtDesc", "BtnUpgrade", "TxtUpgradePrice",
// "ImgMax" and "BtnClose" by path. TxtLevel carries the tween "Level_Light".
class LibraryForm : public BaseAnimateForm
{
public:
    static constexpr const char* LevelLightTween = "Level_Light";
    // The jade source number of a library raise.
    static constexpr int JadeSource = -2;

    std::vector<LibrayArenaItem*> Items;
    engine::Text* TxtArenaName = nullptr;
    engine::Image* ImgArenaBg = nullptr;
    engine::Image* ImgArenaIcon = nullptr;
    engine::SceneObject* PanelLevel = nullptr;
    engine::Text* TxtLevel = nullptr;
    engine::SceneObject* PanelLock = nullptr;
    engine::Text* TxtLock = nullptr;
    engine::SceneObject* PanelTime = nullptr;
    engine::Text* TxtTime = nullptr;
    engine::SceneObject* PanelDesc = nullptr;
    engine::Text* TxtDesc = nullptr;
    engine::Button* BtnUpgrade = nullptr;
    engine::Text* TxtUpgradePrice = nullptr;
    engine::SceneObject* ImgMax = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Selects the first entry of that kind (the tutorial's library step).
    void SelectItem(ArenaType type);
    void SelectedItem(int index);
    void OnItemClicked(int index);
    // The upgrade button's press.
    void OnBtnUpgradeClicked();

    int SelectedIndex() const { return m_SelectedIndex; }
    LibrayArenaItem* SelectedEntry() const;
    // A stage-up sequence is running (between a raise and the popup's closing).
    bool IsUpgrading() const { return m_UpgradeSequence.IsRunning(); }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    // "-{0}%" of a row's cut; the share times 100 as a plain number ("-15%", "-7.5%").
    static std::string FormatTimeCut(float time);

private:
    void FillDetail(LibrayArenaItem& item);
    void SetUpgradeButton(bool affordable);
    engine::Sequence UpgradeCo(LibrayArenaItem* item, const DRLibrary* next, int previousLevel);

    engine::Image* m_ImgUpgrade = nullptr;
    std::string m_OrginalUpgradeAtlas;
    std::string m_OrginalUpgradeSprite;
    int m_SelectedIndex = 0;
    engine::TweenAnimation* m_AnimationLevelUp = nullptr;
    engine::SequenceHandle m_UpgradeSequence;
};

} // namespace Pavondel2
