#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/text/Json.h"
#include "game/club/tutors/TutorPickers.h"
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
class Transform;
} // namespace engine

namespace Pavondel2
{

class DRBook;
class DRRole;
class DRTutor;

// One desk of the writing form: locked, free (add), copying (countdown) or finished (claim).
//
// Template type "WriteRoleItem"; fields: "ItemIndex" (the desk), the parts "TitleText", "TutorIcon",
// "Slider" (filled image; its parent holds the countdown), "CdText", "UnlockText", "LockPanel",
// "AddButton", "SmallBook", "ClaimPanel", "BookOpen", "ClaimButton", "TutorObject", "SpeedUpSparks" by
// path.
class WriteRoleItem : public engine::Component
{
public:
    int ItemIndex = 0;
    engine::Text* TitleText = nullptr;
    engine::Image* TutorIcon = nullptr;
    engine::Image* Slider = nullptr;
    engine::Text* CdText = nullptr;
    engine::Text* UnlockText = nullptr;
    engine::SceneObject* LockPanel = nullptr;
    engine::Button* AddButton = nullptr;
    engine::SceneObject* SmallBook = nullptr;
    engine::SceneObject* ClaimPanel = nullptr;
    engine::SceneObject* BookOpen = nullptr;
    engine::Button* ClaimButton = nullptr;
    engine::SceneObject* TutorObject = nullptr;
    // Streaks over the bar while the writing speed-up runs.
    engine::SceneObject* SpeedUpSparks = nullptr;

    void OnInit();
    // Rebuilds the desk from the saved keys and listens to its ticks.
    void OnShow();
    void OnHide();
    void AssignTutor(const DRTutor* tutor);
    // Writing progress in seconds; the countdown and, once done, the claim.
    void OnTick(double passTime);
    void OnAddClicked();
    void OnClaimClicked();
    int GetRealWriteTime() const { return m_CdTime + m_WriteTimeAddition; }
    // The tutorial's hands on the add button and on the claim button (which may be scaled).
    engine::Vector3 GetTouchPosition() const;
    engine::Vector3 GetBtnClaimPosition() const;
    bool AbleToClaim() const;
    bool InWrite() const;
    // Ends the copy at the scene desk at once (the tutorial).
    void FinishWrite();

    const DRTutor* Tutor() const { return m_TutorData; }
    const DRBook* BookData() const { return m_BookData; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void ShowClaim();

    const DRTutor* m_TutorData = nullptr;
    const DRBook* m_BookData = nullptr;
    double m_PassTime = -1.0;
    int m_CdTime = 0;
    int m_WriteTimeAddition = 0;
    bool m_Subscribed = false;
};

// The writing desks: assign free tutors to copy, claim the copies, and the writing speed-up bought
// with a rewarded video.
//
// Template type "WriteForm"; fields: "Items" (paths of the WriteRoleItem desks, desk 0 first), the
// parts "SpeedUpButton", "SpeedFacText", "PanelCountdown", "ImgCountdown" (filled image),
// "TxtCountdown" by path.
class WriteForm : public BaseAnimateForm, public IAdSource
{
public:
    std::vector<WriteRoleItem*> Items;
    engine::Button* SpeedUpButton = nullptr;
    engine::Text* SpeedFacText = nullptr;
    engine::SceneObject* PanelCountdown = nullptr;
    engine::Image* ImgCountdown = nullptr;
    engine::Text* TxtCountdown = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void AdEvent(bool played, AdType type) override;

    void CheckNeedAd();
    void OnSpeedUpClicked();
    WriteRoleItem* FirstWriteItem() const { return Items.empty() ? nullptr : Items.front(); }

    // The tutorial's hand on the speed-up.
    engine::Vector3 GetBtnSpeedUpPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    float m_CheckInterval = 0.0f;
    bool m_Subscribed = false;
};

// The picker data of a writing desk.
struct WriteRoleListFormData
{
    const DRBook* BookData = nullptr;
    int Duration = 0;
    int Position = 0;
};

// One row of the writing picker.
//
// Template type "WriteRoleListItem"; the parts "NameText", "LevelText", "DescText", "Icon",
// "AssignButton" by path.
class WriteRoleListItem : public engine::Component
{
public:
    engine::Text* NameText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Text* DescText = nullptr;
    engine::Image* Icon = nullptr;
    engine::Button* AssignButton = nullptr;
    int Index = 0;

    void SetData(const DRTutor& tutor);
    const DRTutor* Tutor() const { return m_TutorData; }

    // The tutorial's hand on the assign button.
    engine::Vector3 GetBtnAssignPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    const DRTutor* m_TutorData = nullptr;
};

// The writing picker: the desk's book, its time and effect, and the free tutors. One choice starts
// the copy and closes it.
//
// Template type "WriteRoleForm"; the parts "TitleText", "DurationText", "NameText", "Icon",
// "EffectText", "ItemContainer" (a RecyclingListView) by path.
class WriteRoleForm : public BaseAnimateForm
{
public:
    engine::Text* TitleText = nullptr;
    engine::Text* DurationText = nullptr;
    engine::Text* NameText = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* EffectText = nullptr;
    engine::Transform* ItemContainer = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnTutorChosen(int index);
    bool ShowCompleted() const { return m_ShowCompleted; }
    void EnableScroll(bool enable) { m_List.EnableScroll(enable); }
    WriteRoleListItem* GetFirstRoleListItem() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    WriteRoleListFormData m_Data;
    PickerList m_List;
    std::vector<const DRTutor*> m_Tutors;
    bool m_ShowCompleted = false;
    bool m_Chosen = false;
};

// The claim of a finished copy: once, or twice after a rewarded video.
struct DoubleBookData
{
    const DRTutor* TutorData = nullptr;
    const DRBook* BookData = nullptr;
    int Position = 0;
};

// Template type "DoubleBookForm"; the parts "NormalButton", "AdButton", "Icon" by path.
class DoubleBookForm : public BaseAnimateForm, public IAdSource
{
public:
    engine::Button* NormalButton = nullptr;
    engine::Button* AdButton = nullptr;
    engine::Image* Icon = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType type) override;

    // Adds one copy, or two by video, frees the desk and closes; a second claim does nothing.
    void Claim(bool byAd);

    // The tutorial's hand on the video claim.
    engine::Vector3 GetBtnAdPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    DoubleBookData m_Data;
    bool m_Claimed = false;
};

// The desk numerals shown in titles: "一" for desk 0, and so on.
std::string DeskNumeral(int position);

} // namespace Pavondel2
