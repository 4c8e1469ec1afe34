#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/HasTaskForm.h"

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRBattle;
class DRBattleChap;

// The battle chooser: the chapters in a ring with their progress and grade title, and the start of the
// next battle while enough tutors are unlocked and a free battle is left.
//
// Template type "BattleForm"; fields named as the members below.
class BattleForm : public HasTaskForm, public IAdSource
{
public:
    engine::Button* BackButton = nullptr;
    engine::Button* StartButton = nullptr;
    engine::Button* LeftButton = nullptr;
    engine::Button* RightButton = nullptr;
    engine::Image* ArenaIcon = nullptr;
    engine::SceneObject* LockObject = nullptr;
    engine::Text* TitleText = nullptr;
    engine::SceneObject* PassIcon = nullptr;
    engine::Image* Slider = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::Button* InfoButton = nullptr;
    engine::Text* TextLock = nullptr;
    engine::SceneObject* PassText = nullptr;
    engine::Text* NumLockText = nullptr;
    engine::Image* TitleIcon = nullptr;
    engine::Text* EffectText = nullptr;
    engine::Button* ReduceCdAdButton = nullptr;
    engine::Text* CdText = nullptr;
    engine::Text* BattleTimesText = nullptr;
    engine::Text* StartText = nullptr;

    const DRBattleChap* CurBattleChap = nullptr;
    const DRBattle* CurBattle = nullptr;
    int TutorNum = 0;
    int CDTime = 0;
    int FreeTimes = 0;

    engine::Button* BtnStart() const { return StartButton; }
    // Where the tutorial's hand points at the start button.
    engine::Vector3 GetBtnStartPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void AdEvent(bool played, AdType adType) override;

private:
    void Refresh();
    void ShowChapter(int id);
    void EndWait();
    void UpdateStartText();
    bool WaitShown() const;
    void OnStart();
    void OnBack();
};

} // namespace Pavondel2
