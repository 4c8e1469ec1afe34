#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/club/arenas/BaseUpgradeForm.h"

#include <any>
#include <vector>

namespace engine
{
class RecyclingListView;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRReception;
class DRUpgradeUI;

// The reception desks: how many the club has, how many visitors they register a minute and what one
// registration pays, with one upgrade row per desk and, while the club has fewer than eight, the
// offer to open the next one. The rows live in a recycling list; each asks the form for its desk when
// the list binds it (ReceptionDataSourceEventArgs). The cells live under ItemContainer, in view or
// not, so the base's EnableButtonsExcept reaches every one of them.
//
// Template type "ReceptionUpgradeForm"; fields "ItemContainer" (the object with the ScrollRect and
// RecyclingListView), "BtnClose", "TxtTitle", "TxtStuffCount", "TxtEffiency", "TxtIncome".
class ReceptionUpgradeForm : public BaseUpgradeForm
{
public:
    static constexpr int MaxReceptionCount = 8;
    static constexpr float NewDeskScrollSpeed = 1000.0f;

    engine::Text* TxtTitle = nullptr;
    engine::Text* TxtStuffCount = nullptr;
    engine::Text* TxtEffiency = nullptr;
    engine::Text* TxtIncome = nullptr;

    // The list has been filled since the form opened.
    bool ShowCompleted() const { return m_ShowCompleted; }
    // The row of the list's first cell (the tutorial points at it); null before the list is filled.
    UpgradeItem* FirstItem() const { return ItemAt(0); }
    // The row showing that list position, or null while it is out of view.
    UpgradeItem* ItemAt(int index) const;
    // The tutorial freezes the list with false.
    void EnableScroll(bool enable);
    engine::RecyclingListView* ScrollView() const { return m_ScrollView; }
    // The desks' level rows in list order; a null entry at the end is the offer of a new desk.
    const std::vector<const DRReception*>& Receptions() const { return m_Receptions; }
    // The list position of the desk just opened, whose row plays the role-in animation; -1 otherwise.
    int NewReceptionIndex() const { return m_NewReceptionIndex; }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnItemUpgraded(const void* sender, const framework::GameEventArgs& e) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnBtnCloseClicked() override;

private:
    void InitReceptions();
    engine::Sequence LoadCo();
    engine::SceneObject* MakeCell();
    void OnReceptionDataSource(const void* sender, const framework::GameEventArgs& e);
    void TryShowGuideHand(UpgradeItem& item, int index);
    void OnDoubleIncome();
    void ShowIncomeColor();

    engine::RecyclingListView* m_ScrollView = nullptr;
    const DRUpgradeUI* m_UpdateUIInfo = nullptr;
    int m_MaxReceptionCount = MaxReceptionCount;
    std::vector<const DRReception*> m_Receptions;
    int m_NewReceptionIndex = -1;
    bool m_ShowCompleted = false;
    engine::Color m_IncomeColor;
    engine::Color m_ReduceIncomeColor;
    engine::Color m_DoubleIncomeColor;
    bool m_HandleTask = false;
    bool m_Subscribed = false;
    // The cell the quest hand was put on and the list position it showed then.
    UpgradeItem* m_HandItem = nullptr;
    int m_HandIndex = -1;
};

} // namespace Pavondel2
