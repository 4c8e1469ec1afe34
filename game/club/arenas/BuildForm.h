#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/frame/ui/HasTaskForm.h"

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine

namespace Pavondel2
{

class BuildItem;
class DRBuild;
class DRTask;

// The build form (UIFormId::BuildForm): every arena kind the current club offers (its map row's
// ArenaIds, in that order), each a BuildItem with its name, icon and price, and how many of them the
// club has built. Buying one pays its price, saves the arena on the plot the form was opened for,
// fires BuildArenaEventArgs (the plot then builds it) and closes the form.
//
// Opened with a BuildFormData (as std::shared_ptr<TaskSourceData>); Open refuses a plot that is not
// an empty plot of the club shown, and every purchase checks the plot and the coins again at the tap.
//
// The items are laid out in a grid of "columns" under the scroll view's content, "spacing" ([x, y]
// reference pixels) apart, and the frame ("frame") grows or shrinks with the rows, so a short list
// leaves no blank space.
//
// Template type "BuildForm"; fields: "BtnClose", "TxtLocation", "TxtArenaCount", "ScrollView" (a part
// with a ScrollRect), "frame", "columns", "spacing".
class BuildForm : public HasTaskAnimateForm
{
public:
    static constexpr const char* ItemAsset = "Item_Build";

    engine::Text* TxtLocation = nullptr;
    engine::Text* TxtArenaCount = nullptr;
    engine::ScrollRect* ScrollView = nullptr;

    // Opens the form for plot index; nothing (logged) unless that plot of the club shown is empty.
    static std::optional<int> Open(int index, const DRTask* task = nullptr);
    // The lowest plot index of the club shown without an arena; none when every plot is built.
    static std::optional<int> FirstEmptyPlot();
    static bool IsEmptyPlot(int index);

    // The items are shown (and the quest hand placed).
    bool ShowCompleted() const { return m_ShowCompleted; }
    BuildItem* GetFirstItem() const;
    const std::vector<BuildItem*>& Items() const { return m_Items; }
    // The rows offered, in list order.
    const std::vector<const DRBuild*>& BuildInfo() const { return m_BuildInfo; }
    // The plot the form builds on; none when opened without one.
    std::optional<int> PlotIndex() const;
    void EnableScroll(bool enable);

    // The purchase of the i-th row.
    void OnBuyBuild(int i);

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

protected:
    void OnBtnCloseClicked() override;
    void OnDestroy() override;

private:
    engine::Sequence LoadItems();
    void LayoutItems();
    void UpdateArenaCount();

    engine::RectTransform* m_Frame = nullptr;
    int m_Columns = 3;
    engine::Vector2 m_Spacing{24.0f, 24.0f};
    // The frame's height beside the list, from the template.
    float m_FrameExtraHeight = 0.0f;
    // The tallest list the frame shows whole: the template's list height.
    float m_MaxListHeight = 0.0f;

    std::shared_ptr<BuildFormData> m_Data;
    std::vector<const DRBuild*> m_BuildInfo;
    std::vector<BuildItem*> m_Items;
    bool m_ShowCompleted = false;
    bool m_ItemTemplateHeld = false;
    std::shared_ptr<bool> m_ItemLoadFailed = std::make_shared<bool>(false);
};

} // namespace Pavondel2
