#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/text/Json.h"
#include "game/data/Enums.h"
#include "game/frame/IAdSource.h"
#include "game/frame/ui/HasTaskForm.h"
#include "game/frame/ui/HeldCostButton.h"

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

class LongPressButton;
class PersonSwitchItem;

// The conversion form, opened from the inner-pool panel: the plain pool's count and capacity (with
// its capacity purchase), one row per advanced kind, and the rewarded video that converts every order
// waiting at once.
//
// Template type "PersonSwichForm"; fields "Items" (the rows' paths), "BtnSwitchImmediately",
// "TxtCurrent", "TxtTotal", "BtnAddLimit", "ImgMax", "TxtAddLimit", "TxtCoin" and the animated base's
// "BtnClose".
class PersonSwichForm : public HasTaskAnimateForm, public IAdSource
{
public:
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    std::vector<PersonSwitchItem*> Items;
    engine::Button* BtnSwitchImmediately = nullptr;
    engine::Text* TxtCurrent = nullptr;
    engine::Text* TxtTotal = nullptr;
    engine::Button* BtnAddLimit = nullptr;
    engine::SceneObject* ImgMax = nullptr;
    engine::Text* TxtAddLimit = nullptr;
    engine::Text* TxtCoin = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void AdEvent(bool played, AdType adType) override;

    static int CalTobeConvertCount();
    void UpdateCapacity(int capacity);
    void UpdateBtnAddLimitState();
    void OnBtnAddLimitClicked();
    void OnBtnSwitchImmediatelyClicked();
    // Every row converts its orders at once; the number converted in all.
    int SwitchImmediately();
    PersonSwitchItem* GetSwitchItem(AdventureType type) const;
    void EnalbeSwitchButton(bool enable);
    // Where the tutorial's hand points at the convert-all button: towards its lower right corner.
    engine::Vector3 GetBtnSwitchImmediatelyPosition() const;
    void EnableAllAddCapacityButtons(bool enable);
    void EnableAddCapacityButton(bool enable);
    int NormalInnerCapacity() const { return m_NormalInnerCapacity; }

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    void TryShowGuideHand(PersonSwitchItem& row);
    void RefreshSwitchImmediately();
    void Subscribe();
    void Unsubscribe();

    HeldCostButton m_AddLimit;
    engine::TweenAnimation* m_AnimationLimitNumLight = nullptr;
    int m_NormalInnerCapacity = 0;
    double m_UpgradeLimitCost = 0.0;
    bool m_Subscribed = false;
};

} // namespace Pavondel2
