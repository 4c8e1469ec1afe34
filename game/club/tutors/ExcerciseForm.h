#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/DateTime.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRRole;
class DRTutor;

// One place of the exercise form: locked, free (add), running (countdown) or finished (claim).
//
// Template type "ExcerciseRoleItem"; fields: "ItemIndex" (the place), the parts "TitleText",
// "LockPanel", "LockText", "Slider" (filled image; its parent holds the countdown), "CdText", "Icon",
// "RolePanel", "AddButton", "AddPanel", "ClaimPanel", "ClaimButton", "ExpSlider" (filled image; its
// parent is the claim's bar), "ExpText", "Exp1", "Exp2", "ClaimSparks" by path.
class ExcerciseRoleItem : public engine::Component
{
public:
    int ItemIndex = 0;
    engine::Text* TitleText = nullptr;
    engine::SceneObject* LockPanel = nullptr;
    engine::Text* LockText = nullptr;
    engine::Image* Slider = nullptr;
    engine::Text* CdText = nullptr;
    engine::Image* Icon = nullptr;
    engine::SceneObject* RolePanel = nullptr;
    engine::Button* AddButton = nullptr;
    engine::SceneObject* AddPanel = nullptr;
    engine::SceneObject* ClaimPanel = nullptr;
    engine::Button* ClaimButton = nullptr;
    engine::Image* ExpSlider = nullptr;
    engine::Text* ExpText = nullptr;
    engine::SceneObject* Exp1 = nullptr;
    engine::SceneObject* Exp2 = nullptr;
    // The sparks that fly into the bar on a claim (their tweens "Fly").
    engine::SceneObject* ClaimSparks = nullptr;

    void OnInit();
    // Rebuilds the place from the saved keys.
    void OnShow();
    void OnHide();
    // Each frame while the form is open: the countdown and, once over, the claim.
    void Tick();
    void AssignTutor(const DRTutor* tutor);
    void OnAddClicked();
    void OnClaimClicked();
    // Moves the running start back by seconds (the video cut); nothing for a free place.
    void ReduceCd(int seconds);
    void ResetCd() { ReduceCd(GetRealExerciseTime()); }
    bool NeedAdReduceCD() const;
    int GetRealExerciseTime() const;
    // The quest count of a claim: the exercise quest counts it and may be reached.
    static void CheckTaskExerciseTimes();

    const DRTutor* Tutor() const { return m_TutorData; }
    bool IsClaiming() const { return m_Claim.IsRunning(); }
    // The tutorial's hands on the claim button and on the place itself.
    engine::Vector3 GetBtnClaimPosition() const;
    engine::Vector3 GetBtnAddPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Sequence ClaimCo(int oldExp, int gain, int target);

    const DRTutor* m_TutorData = nullptr;
    const DRRole* m_RoleData = nullptr;
    engine::DateTime m_StartTime = engine::DateTime::MinValue();
    int m_CdTime = 0;
    int m_ExerciseTimeAddition = 0;
    engine::SequenceHandle m_Claim;
};

// The exercise places: assign free tutors, wait, claim the experience; a rewarded video cuts every
// running exercise.
//
// Template type "ExcerciseForm"; fields: "Items" (paths of the ExcerciseRoleItem places, place 0
// first), the parts "ReduceText", "ReduceButton" by path.
class ExcerciseForm : public BaseAnimateForm, public IAdSource
{
public:
    std::vector<ExcerciseRoleItem*> Items;
    engine::Text* ReduceText = nullptr;
    engine::Button* ReduceButton = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void AdEvent(bool played, AdType type) override;

    void OnReduceClicked();
    ExcerciseRoleItem* FirstRoleItem() const { return Items.empty() ? nullptr : Items.front(); }
    // The tutorial's hand on the video cut.
    engine::Vector3 GetBtnReducePosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    bool AnyRunning() const;
    void UpdateReduceButton();

    float m_CheckInterval = 0.0f;
    bool m_Subscribed = false;
};

// The place numerals shown in titles: "一" for place 0, and so on.
std::string PlaceNumeral(int position);

} // namespace Pavondel2
